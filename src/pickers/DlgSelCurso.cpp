/*
 * Gives the base dialog a single text condition, handed back in sigla on OK.
 */
#include "pickers/DlgSelCurso.h"

TDlgSelCurso::TDlgSelCurso(QWidget* parent, QString* sigla, QString* inicial, QString* final_, bool lista)
    : TDlgSelec(parent, QStringLiteral("CURSO"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Sigla do curso:"), sigla);
}
