/*
 * Adds one text field to the base dialog; despite its label, the result goes to sigla.
 */
#include "pickers/DlgSelTipoSala.h"

TDlgSelTipoSala::TDlgSelTipoSala(QWidget* parent, QString* sigla, QString* inicial, QString* final_,
                                 bool lista)
    : TDlgSelec(parent, QStringLiteral("TIPO DE SALA"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Código:"), sigla);
}
