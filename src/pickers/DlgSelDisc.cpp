/*
 * Adds two text fields and then the term list, which the base class keeps disabled and unread
 * outside list mode.
 */
#include "pickers/DlgSelDisc.h"

TDlgSelDisc::TDlgSelDisc(QWidget* parent, TabHora* tabHora, QString* sigla, QString* nome, QString* inicial,
                         QString* epoca, QString* final_, bool lista)
    : TDlgSelec(parent, QStringLiteral("DISCIPLINA"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Sigla:"), sigla);
    AdicionaTexto(1004, QStringLiteral("&Nome:"), nome);
    AdicionaEpocas(tabHora, epoca);
}
