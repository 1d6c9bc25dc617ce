/*
 * Adds one text field to the base dialog, which copies it to sigla when OK is pressed.
 */
#include "pickers/DlgSelGrupoDisc.h"

TDlgSelGrupoDisc::TDlgSelGrupoDisc(QWidget* parent, QString* sigla, QString* inicial, QString* final_,
                                   bool lista)
    : TDlgSelec(parent, QStringLiteral("Agrupamento de Disciplinas:"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Sigla:"), sigla);
}
