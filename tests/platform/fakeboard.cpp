// A board library for the loader's tests: it answers with what it was given.
#include <cstdio>
#include <cstring>

namespace {
char doors[64] = "";
char clock[32] = "relogio parado";
} // namespace

extern "C" {
void Prepara(int a, int b, int c) { std::snprintf(doors, sizeof doors, "P%d,%d,%d", a, b, c); }
const char *LePortas() { return doors; }
const char *LeDataHora() { return clock; }
void AcertaDatahora(const char *t) { std::snprintf(clock, sizeof clock, "%s", t); }
}
