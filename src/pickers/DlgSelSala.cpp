/*
 * Adds two text fields, then the term list; the type is free text, not a choice from the store's
 * types.
 */
#include "pickers/DlgSelSala.h"

TDlgSelSala::TDlgSelSala(QWidget* parent, TabHora* tabHora, QString* sigla, QString* tipo, QString* inicial,
                         QString* epoca, QString* final_, bool lista)
    : TDlgSelec(parent, QStringLiteral("SALA"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Sigla:"), sigla);
    AdicionaTexto(1004, QStringLiteral("&Tipo:"), tipo);
    AdicionaEpocas(tabHora, epoca);
}
