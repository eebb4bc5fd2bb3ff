# MOTEL_SANITIZE: the test build (scripts/test) checks the standard library's
# preconditions and runs under AddressSanitizer and UndefinedBehaviorSanitizer;
# the first report of either ends the program, so a report fails its test. Leak
# detection is on: what a program leaves allocated and unreachable when it ends
# is a report too.
# The programs that scripts/run builds stay plain.
option(MOTEL_SANITIZE "Build with _GLIBCXX_ASSERTIONS, AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(MOTEL_SANITIZE)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  # -O1 and line tables only: half the compile time of -O2 -g here, and the
  # reports still name file and line.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

# motel_sanitizer_environment(<test>): how a test of the sanitized build reports.
# The programs a test starts inherit these options and write their reports to
# the test's output (Station forwards their channels), so a report of any of
# them fails the test, even one that ends a program the test no longer watches.
function(motel_sanitizer_environment name)
  if(MOTEL_SANITIZE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    set_property(TEST ${name} APPEND PROPERTY FAIL_REGULAR_EXPRESSION
      "runtime error:" "ERROR: [A-Za-z]+Sanitizer" "Sanitizer has encountered a fatal error")
  endif()
endfunction()
