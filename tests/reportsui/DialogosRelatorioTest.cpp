// The empty-rooms span, the duty picker and the statistics sheet.
#include "reports/ReportsFixture.h"
#include "support/Screens.h"

#include "reportsui/DlgEscHoraExtra.h"
#include "reportsui/DlgEstatistSh.h"
#include "reportsui/DlgSalasVazias.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

class DialogosRelatorioTest : public ReportsFixture {};

TEST_F(DialogosRelatorioTest, EmptyRoomsSpanGivesPositionsInOrderAndRefusesUnknownTexts) {
    // Days 1 and 3 share a name: the chosen one is given; a typed one is the first of that name.
    Exec("UPDATE Dias SET NomeDia='Seg' WHERE NumDia IN (1, 3)");
    AbreStore();
    // No valid position is -1, so a value that OnOK did not write can be told apart. The dialog
    // writes through these pointers, so they are declared before it and outlive it.
    int dia = -1, primeira = -1, ultima = -1;
    CDlgSalasVazias dlg(nullptr, tab.get(), &dia, &primeira, &ultima);
    ASSERT_EQ(dlg.GetDias()->count(), 5);
    ASSERT_EQ(dlg.GetPrimeira()->count(), 6);
    EXPECT_EQ(dlg.GetDias()->currentIndex(), 0);
    dlg.show();
    SaveScreen(&dlg, QStringLiteral("salas_vazias_dialogo"));

    dlg.GetDias()->setCurrentIndex(2);
    // The span is chosen backwards, item 4 before item 2. Items count from 0 and the answers from
    // 1, so hours 5 and 3 come back in order as 3 and 5.
    dlg.GetPrimeira()->setCurrentIndex(4);
    dlg.GetUltima()->setCurrentIndex(2);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dia, 3);
    EXPECT_EQ(primeira, 3);
    EXPECT_EQ(ultima, 5);
    EXPECT_TRUE(msg->eventos.isEmpty());

    // A typed day in another case is the first item of that name; an unknown one is refused and
    // keeps the dialog open and the answers as they were.
    dlg.setResult(0);
    // Day 2 is selected first, so the answer 1 can come only from the typed text, not from the
    // item that was current.
    dlg.GetDias()->setCurrentIndex(1);
    dlg.GetDias()->setEditText(QStringLiteral("seg"));
    dlg.OnOK();
    EXPECT_EQ(dia, 1);
    // Both the answer and the result are cleared, so the earlier OK cannot pass for this one.
    dia = -1;
    dlg.setResult(0);
    dlg.GetDias()->setEditText(QStringLiteral("Domingo"));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(dia, -1);
    ASSERT_EQ(msg->eventos.size(), 1);
    // The message repeats the text that was refused.
    EXPECT_TRUE(msg->eventos[0].contains(QStringLiteral("Domingo")));
}

TEST_F(DialogosRelatorioTest, DutyPickerGivesTheSelectedNameOrNone) {
    // Written before AbreStore, so that the term is loaded with these duties.
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, "Clube"});
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 5, "Direção"});
    AbreStore();
    CDlgEscHoraExtra dlg(nullptr, tab->GetEpoca());
    // With the school's "Apoio", sorted by name.
    ASSERT_EQ(dlg.GetLista()->count(), 3);
    EXPECT_EQ(dlg.GetLista()->item(0)->text(), QStringLiteral("Apoio"));
    // OK with nothing selected is accepted, and an empty name tells the caller that no duty was
    // chosen.
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_TRUE(dlg.GetNome().isEmpty());
    // The names sort as Apoio, Clube, Direção, so row 2 is the last one.
    dlg.GetLista()->setCurrentRow(2);
    dlg.show();
    SaveScreen(&dlg, QStringLiteral("docentes_cargos_dialogo"));
    dlg.OnOK();
    EXPECT_EQ(dlg.GetNome(), QStringLiteral("Direção"));
}

TEST_F(DialogosRelatorioTest, StatisticsSheetShowsTheFiguresOnFourPagesWithOneButton) {
    AbreStore();
    Coloca("7A", "MAT", 1, 1, 2);
    CDlgEstatistSh folha(tab.get(), QStringLiteral("Estatisticas"));
    EXPECT_EQ(folha.windowTitle(), QStringLiteral("Estatisticas"));
    const QList<QPushButton*> botoes = folha.findChildren<QPushButton*>();
    // The search covers the pages too, so a button on any of them would break the count.
    ASSERT_EQ(botoes.size(), 1);
    EXPECT_EQ(botoes[0]->text(), QStringLiteral("OK"));
    QTabWidget* paginas = folha.GetPaginas();
    ASSERT_EQ(paginas->count(), 4);
    EXPECT_EQ(paginas->tabText(0), QStringLiteral("Turmas"));
    EXPECT_EQ(paginas->tabText(3), QStringLiteral("Salas"));
    // The sheet is compared with its own figures, so this checks where each one is shown, not how
    // it was counted.
    const EstatisticasEpoca& f = folha.GetFiguras();
    EXPECT_EQ(folha.GetValor(0, 175), QString::number(f.turmas.registos));
    EXPECT_EQ(folha.GetValor(0, 178), QString::number(f.turmas.livres));
    EXPECT_EQ(folha.GetValor(1, 174), QString::number(f.docentes.dias));
    EXPECT_EQ(folha.GetValor(2, 177), QString::number(f.disciplinas.registos));
    // The same number stands for different figures on different pages: 177 is registos on page 2
    // and duracao here, so a value needs both.
    EXPECT_EQ(folha.GetValor(3, 177), QString::number(f.salas.duracao));
    EXPECT_EQ(f.turmas.registos, 1);
    folha.show();
    // In the order of the pages, as the loop uses one index for both.
    const char* nomes[] = {"estatisticas_turmas", "estatisticas_docentes", "estatisticas_disciplinas",
                           "estatisticas_salas"};
    for (int p = 0; p < 4; ++p) {
        paginas->setCurrentIndex(p);
        SaveScreen(&folha, QString::fromLatin1(nomes[p]));
    }
    // The only button closes the sheet.
    botoes[0]->click();
    EXPECT_FALSE(folha.isVisible());
}

// A stored lesson that the load leaves out: the other figures are counted and the note under the
// pages says what was left out. Nothing read: no figures, and the note says why.
TEST_F(DialogosRelatorioTest, StatisticsSheetSaysWhatWasLeftOutOrWhyThereAreNoFigures) {
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1);
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 2);
    // The class does not exist, so the load passes over this lesson and keeps the two above.
    Aula(QStringLiteral("9Z"), QStringLiteral("MAT"), 2, 2);
    AbreStore();
    {
        // The scope ends this sheet before the table is renamed; the second one does its own count
        // when it is built.
        CDlgEstatistSh folha(tab.get(), QStringLiteral("Estatisticas"));
        EXPECT_EQ(folha.GetValor(0, 175), QStringLiteral("1"));
        EXPECT_EQ(folha.GetValor(0, 183), QStringLiteral("2"));
        // With a single lesson left out the note is in the singular, and its reason follows on the
        // next line.
        EXPECT_EQ(
            folha.GetNota()->text(),
            QStringLiteral("1 aula guardada não foi contada:\nTurma: 9Z inexistente. Tem aulas atribuidas."));
        folha.show();
        // Checked after show(), since a child of a hidden window is never visible.
        EXPECT_TRUE(folha.GetNota()->isVisible());
        SaveScreen(&folha, QStringLiteral("estatisticas_aula_ignorada"));
    }
    Exec("ALTER TABLE Aulas RENAME TO AulasGuardadas");
    CDlgEstatistSh folha(tab.get(), QStringLiteral("Estatisticas"));
    // The boxes are empty instead of 0, so a failed reading does not look like a count of nothing.
    EXPECT_EQ(folha.GetValor(0, 175), QString());
    EXPECT_EQ(folha.GetValor(3, 183), QString());
    EXPECT_EQ(
        folha.GetNota()->text(),
        QStringLiteral("Não foi possível ler as aulas guardadas da época: as figuras não foram contadas."));
    folha.show();
    SaveScreen(&folha, QStringLiteral("estatisticas_sem_figuras"));
}

} // namespace
