// The assignment editor on the assignment school: its window (the three trees and the detail
// pane) in a main window of the tests, its dialogs answered by a fake.
#pragma once

#include "../assign/AtribFixture.h"
#include "support/Espera.h"
#include "support/FakeAtribDialogos.h"
#include "support/FakeFramePrincipal.h"
#include "support/ItemArvore.h"
#include "support/Screens.h"

#include "assignui/AtribDetailView.h"
#include "assignui/AtribDocumento.h"
#include "assignui/AtribViewEx.h"
#include "assignui/SplitterAtribFrame.h"
#include "controls/ComboListCtrl.h"
#include "controls/TriStateTreeCtrl.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

// Every item's text of a tree, as "parent/child" paths, depth first.
inline QStringList Caminhos(const QTreeWidget* tree) {
    QStringList r;
    // The lambda calls itself, so it needs a named std::function captured by reference; an auto
    // variable could not be used in its own initializer.
    std::function<void(const QTreeWidgetItem*, const QString&)> desce = [&](const QTreeWidgetItem* it,
                                                                            const QString& pre) {
        const QString c = pre.isEmpty() ? it->text(0) : pre + QLatin1Char('/') + it->text(0);
        r << c;
        for (int i = 0; i < it->childCount(); ++i)
            desce(it->child(i), c);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        desce(tree->topLevelItem(i), QString());
    return r;
}

inline QStringList Topo(const QTreeWidget* tree) {
    QStringList r;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        r << tree->topLevelItem(i)->text(0);
    return r;
}

inline constexpr auto Item = &ItemArvore;

// The cells come in row order, so a comparison with a list checks the order of the rows too.
inline QStringList Coluna(const CComboListCtrl* lista, int coluna) {
    QStringList r;
    for (int i = 0; i < lista->GetItemCount(); ++i)
        r << lista->GetCellText(i, coluna);
    return r;
}

class AtribEditorTest : public AtribTest {
protected:
    // The editor closes while its main window and document still exist. Closing may leave the
    // document's deletion queued, so whatever the QPointer still sees is deleted here, before the
    // base fixture takes the rest down.
    void TearDown() override {
        if (editor)
            editor->close();
        principal.reset();
        if (documento)
            delete documento.data();
        AtribTest::TearDown();
    }

    // A calendar week of the term: check boxes in the trees.
    void ComSemana() {
        // Term 2 has term 1 as its parent, which makes it a week of that term. The start is stored
        // as days since 30 December 1899, so 23 September 2024 becomes 45558. Call this before
        // AbreEditor builds the trees.
        Linha("Epocas",
              "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora IndiceTabNomeDias "
              "IndiceTabNomeHoras IndiceTabNomeHorasExtra Consolidada Visivel IDPai Inicio_Almoco Fim_Almoco "
              "Duracao_Almoco",
              {2, "S1", static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2024, 9, 23))), 5, 6, 2.0, 1, 1, 1,
               0, 1, 1, 0, 0, 0});
    }

    CSplitterAtribFrame* AbreEditor() {
        // A timetable that is already open is kept; a test that changes the database afterwards
        // must reset tab to have it read again.
        if (!tab)
            Abre();
        principal = std::make_unique<FakeFramePrincipal>();
        principal->tabHora = tab.get();
        documento = new CAtribDocumento(nullptr);
        documento->GetAtrib()->LoadAtribuicoes(tab.get(), nullptr, nullptr, nullptr);
        editor = new CSplitterAtribFrame(principal.get(), tab.get(), documento);
        principal->OpenChildWindow(editor, nullptr, 2, QStringLiteral("Definição das Atribuições"));
        editor->resize(900, 500);
        principal->janela.resize(1000, 600);
        principal->janela.show();
        QApplication::setActiveWindow(&principal->janela);
        // The focus checks need an active window. EXPECT is used because ASSERT returns without a
        // value, which a function returning a pointer cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&principal->janela));
        recorder->errors.clear();
        return editor;
    }
    // These accessors follow the editor and document pointers unchecked, so they hold only between
    // AbreEditor and the closing of the window.
    CAtribViewEx* Vista() const { return editor->GetVista(); }
    CAtribDetailView* Detalhe() const { return editor->GetDetalhe(); }
    CAtribDoc* Doc() const { return documento->GetAtrib(); }
    CTriStateTreeCtrl* Arvore(int t) const { return Vista()->GetArvore(t); }
    // Trees 0, 1 and 2 start from classes, subjects and teachers. A missing path ends this helper
    // but not the calling test, and moving the selection also writes a pending edit of the pane.
    void Seleciona(int t, const QStringList& caminho) {
        Vista()->GetSeparadores()->setCurrentIndex(t);
        QTreeWidgetItem* it = Item(Arvore(t), caminho);
        ASSERT_NE(it, nullptr) << caminho.join(QLatin1Char('/')).toStdString();
        Arvore(t)->setCurrentItem(it);
    }
    bool Activo(int id) const { return editor->IsCommandEnabled(id).value_or(false); }
    // Reads the database rather than the pane, so an edit counts only once it has been written.
    int Alunos(const char* turma) {
        return Scalar(QStringLiteral("SELECT AlunosDivisao FROM AtribuicaoDisciplinas WHERE Turma=? AND "
                                     "Disciplina='MAT'"),
                      {turma})
            .toInt();
    }

    FakeAtribDialogos dialogos;
    std::unique_ptr<FakeFramePrincipal> principal;
    // QPointer does not own its object and turns null when that object is destroyed, which lets
    // the tests and TearDown ask whether it is still there.
    QPointer<CAtribDocumento> documento;
    QPointer<CSplitterAtribFrame> editor;
};
