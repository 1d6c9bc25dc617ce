/*
 * Adds four text fields and the term list to the base dialog. The order of the calls, not the
 * control numbers, sets the rows and Tab order: 1005 precedes 1004.
 */
#include "pickers/DlgSelDoc.h"

TDlgSelDoc::TDlgSelDoc(QWidget* parent, TabHora* tabHora, QString* codigo, QString* nome, QString* categoria,
                       QString* epoca, QString* grupo, QString* inicial, QString* final_, bool lista)
    : TDlgSelec(parent, QStringLiteral("DOCENTE"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Código:"), codigo);
    AdicionaTexto(1005, QStringLiteral("C&ategoria:"), categoria);
    AdicionaTexto(1004, QStringLiteral("N&ome:"), nome);
    AdicionaTexto(1006, QStringLiteral("&Grupo:"), grupo);
    AdicionaEpocas(tabHora, epoca);
}
