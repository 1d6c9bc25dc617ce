/*
 * Adds two text fields to the base dialog; the date is handed back as typed, without being parsed.
 */
#include "pickers/DlgSelEpoca.h"

TDlgSelEpoca::TDlgSelEpoca(QWidget* parent, QString* sigla, QString* data, QString* inicial, QString* final_,
                           bool lista)
    : TDlgSelec(parent, QStringLiteral("ÉPOCA"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Sigla:"), sigla);
    AdicionaTexto(1004, QStringLiteral("&Data:"), data);
}
