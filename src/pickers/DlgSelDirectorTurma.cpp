/*
 * Supplies the base dialog with its title and one text field, whose content goes to turma on OK.
 */
#include "pickers/DlgSelDirectorTurma.h"

CDlgSelDirectorTurma::CDlgSelDirectorTurma(QWidget* parent, QString* turma, QString* inicial, QString* final_,
                                           bool lista)
    : TDlgSelec(parent, QStringLiteral("Diretor de Turma:"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Turma:"), turma);
}
