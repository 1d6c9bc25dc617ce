/*
 * Adds a text field, a course list sorted here and the term list; the base class reads them on OK.
 */
#include "pickers/DlgSelTurma.h"

#include "controls/ColadorPt.h"
#include "model/Curso.h"
#include "store/TabHora.h"

#include <QComboBox>

#include <algorithm>

TDlgSelTurma::TDlgSelTurma(QWidget* parent, TabHora* tabHora, QString* sigla, QString* inicial,
                           QString* curso, QString* epoca, QString* final_, bool lista)
    : TDlgSelec(parent, QStringLiteral("TURMA"), inicial, final_, lista) {
    AdicionaTexto(1003, QStringLiteral("&Sigla:"), sigla);
    QComboBox* cursos = AdicionaCombo(1008, QStringLiteral("&Curso:"), 1014, curso, false);
    if (tabHora) {
        std::vector<const CCurso*> lista;
        for (const auto& c : tabHora->GetCursos())
            if (c)
                lista.push_back(c.get());
        // Sorts pointers, leaving the store's own order alone; courses that compare equal keep
        // their store order.
        std::stable_sort(lista.begin(), lista.end(), [](const CCurso* a, const CCurso* b) {
            return CColadorPt::Antes(a->GetSigla(), b->GetSigla());
        });
        for (const CCurso* c : lista)
            cursos->addItem(c->GetSigla(), c->GetCodigo());
    }
    // Qt makes the first item added current, so without this an untouched list would return the
    // first course.
    cursos->setCurrentIndex(-1);
    AdicionaEpocas(tabHora, epoca);
}
