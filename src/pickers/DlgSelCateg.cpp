/*
 * Adds one text field, which the base class reads into sigla on OK.
 */
#include "pickers/DlgSelCateg.h"

TDlgSelCateg::TDlgSelCateg(QWidget* parent, QString* sigla, QString* inicial, QString* final_, bool lista)
    : TDlgSelec(parent, QStringLiteral("CATEGORIA"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Sigla:"), sigla);
}
