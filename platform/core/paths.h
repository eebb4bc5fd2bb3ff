#pragma once
#include <QString>

// Where the Windows folders and drive of the original programs live here.
namespace Paths {

// Folder of sistema.ini and the programs: $MOTEL_HOME, else the executable's folder.
QString stationFolder();
// The "c:\" drive: $MOTEL_DRIVE_C, else the station folder.
QString driveRoot();
// The Windows directory (DUZAD32.INI, IMPRESSORA.INI, COMn links): $MOTEL_WINDIR, else the station folder.
QString windowsDir();

// Maps a path as the original wrote it to a path here: "c:\mov.txt" goes under
// driveRoot(), "\" becomes "/", a relative path is taken from the station folder,
// and an absolute Linux path stays as it is. Every existing component is found
// without regard to case.
QString fromWindows(const QString &path);

// `relative` under `dir`, each component matched without case against what
// exists; components that do not exist keep the spelling given.
QString findNoCase(const QString &dir, const QString &relative);

// Starts the program `name` of `folder` (found without case) detached, with no
// arguments and `folder` as its working folder, as the two main programs start
// each other. False when it is missing, not executable or refused to start.
bool startProgram(const QString &folder, const QString &name);

} // namespace Paths
