/*
 * Adds one text field to the base dialog, whose accept() copies it to codigo on OK.
 */
#include "pickers/DlgSelGrupoDoc.h"

TDlgSelGrupoDoc::TDlgSelGrupoDoc(QWidget* parent, QString* codigo, QString* inicial, QString* final_,
                                 bool lista)
    : TDlgSelec(parent, QStringLiteral("GRUPO DE DOCENTES"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Código:"), codigo);
}
