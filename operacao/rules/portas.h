#pragma once
#include <QString>

class OperatorPrompt;
class StationSettings;

namespace operacao {

// The door string of the board, or, with [DEBUG] LERLOGP on, the first line of
// "c:\logp.txt". A missing file shows one warning and gives the empty text;
// calls made while that warning is open give the empty text without a box.
QString LeStatusPortas(const StationSettings &settings, OperatorPrompt &prompt);

// The access-point string: the first line of "c:\logm.txt", empty without it.
QString LeStatusLocais();

// Appends the text, "  -  " and the station clock to "c:\mov.txt".
void GravaLogPortas(const QString &texto);

// The first line of a text file without its line break; false when the file cannot be read.
bool lePrimeiraLinha(const QString &arquivo, QString &linha);

} // namespace operacao
