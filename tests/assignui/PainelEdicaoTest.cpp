// The detail pane of the assignment editor as the user leaves a record: an edit whose write
// another program's lock refuses stays in the pane, still to be written; an edit that changed
// nothing marks nothing; a typed number past what the load takes back is refused where it was
// typed, whatever its size; a pasted text that is not a number is refused on every way out.
#include "AtribEditorFixture.h"
#include "support/BaseTrancada.h"

#include "formscore/RecordFormController.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

#include <climits>

namespace {

class PainelEdicaoTest : public AtribEditorTest {
protected:
    FMEdit* Campo(const char* id) const { return Detalhe()->findChild<FMEdit*>(QLatin1String(id)); }
    QTreeWidgetItem* ItemActual() const { return Arvore(Vista()->GetTab())->currentItem(); }
    QString Caminho(const QTreeWidgetItem* it) const {
        QStringList c;
        for (; it; it = it->parent())
            c.prepend(it->text(0));
        return c.join(QLatin1Char('/'));
    }
    void Clica(int t, const QStringList& caminho) {
        Arvore(t)->expandAll();
        QTreeWidgetItem* it = Item(Arvore(t), caminho);
        ASSERT_NE(it, nullptr);
        QTest::mouseClick(Arvore(t)->viewport(), Qt::LeftButton, {}, Arvore(t)->visualItemRect(it).center());
    }
    // The cell's edit box of a lesson's duration, open.
    QLineEdit* EditaDuracao(int aula) {
        Detalhe()->GetDuracoes()->setFocus();
        EXPECT_TRUE(Detalhe()->GetDuracoes()->EditCell(aula, 1));
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(edit, nullptr);
        return edit;
    }
    // The next open of the file, which says nothing, and 10A's MAT as it reads it.
    std::unique_ptr<TabHora> Relida() {
        recorder->errors.clear();
        auto relida = std::make_unique<TabHora>(school.path, QDir::tempPath());
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
        return relida;
    }
    static const DiscAtrib* Mat(const TabHora& t) {
        const TurmaHorario* turma = t.GetSolucao()->FindTurmaHorario(QStringLiteral("10A"));
        return turma ? turma->FindDiscDescricao(QStringLiteral("MAT (T)")) : nullptr;
    }
    // A key in the control that has the focus, as the user types it.
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* alvo = QApplication::focusWidget();
        ASSERT_NE(alvo, nullptr);
        QTest::keyClick(alvo, tecla, mod);
    }
    // The rows of 10A's MAT: its assignment and its durations.
    QStringList LinhasMat() const {
        QStringList l;
        for (const QString& t : {QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("DuracaoAulas")})
            for (const QString& linha : Linhas(school.db.get(), t))
                if (linha.contains(QStringLiteral("10A")) && linha.contains(QStringLiteral("MAT")))
                    l << t + QLatin1Char(':') + linha;
        return l;
    }
};

// The user's ways out of a record: each one the write under the lock refuses keeps the record, its
// item and tab selected, in edit mode, with one box; once the lock has gone, the same way asks the
// refused record's question and "Sim" writes it.
TEST_F(PainelEdicaoTest, AnEditRefusedByALockStaysInThePaneAndIsWrittenOnLeaving) {
    struct Saida {
        const char* nome;
        std::function<void()> sai;
    };
    const Saida saidas[] = {
        {"clique noutro item", [&] { Clica(0, {"11A"}); }},
        {"seta na árvore",
         [&] {
             Arvore(0)->setFocus();
             QTest::keyClick(Arvore(0), Qt::Key_Down);
         }},
        {"outro separador", [&] { Vista()->GetSeparadores()->setCurrentIndex(2); }},
        {"F7", [&] { editor->OnCommand(32789); }},
        {"um comando", [&] { editor->OnCommand(33016); }},
    };
    AbreEditor();
    editor->OnCommand(32789);
    const QString pergunta = RecordFormController::TextoPerguntaRecusado(editor->windowTitle());
    for (const Saida& s : saidas) {
        SCOPED_TRACE(s.nome);
        Vista()->GetSeparadores()->setCurrentIndex(0);
        Seleciona(0, {"10A", "MAT (T)"});
        ASSERT_FALSE(Doc()->IsLeitura());
        Campo("1002")->setText(QStringLiteral("29"));
        {
            BaseTrancada trava(school.path, tab->GetDatabase());
            recorder->errors.clear();
            s.sai();
            ASSERT_EQ(recorder->errors.size(), 1) << recorder->errors.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(recorder->errors.front().trimmed(), CADODatabase::TextoErro(SQLITE_BUSY, QString()));
            // The item and the tab of the record come back once the click or key has been handled.
            EXPECT_TRUE(EsperaQue([&] {
                return Vista()->GetTab() == 0 && Caminho(ItemActual()) == QStringLiteral("10A/MAT (T)");
            }));
            EXPECT_EQ(Campo("1002")->text(), QStringLiteral("29"));
            if (&s == &saidas[0])
                SaveScreen(editor, QStringLiteral("AtribEditor_EdicaoRecusada"));
            EXPECT_TRUE(Doc()->IsModified());
            EXPECT_TRUE(Doc()->IsEdicaoRecusada());
            EXPECT_FALSE(Doc()->IsLeitura());
            EXPECT_EQ(Doc()->GetDiscAtribActual(),
                      Doc()->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A")));
            EXPECT_EQ(Alunos("10A"), 25);
            EXPECT_TRUE(recorder->questions.isEmpty());
        }
        recorder->errors.clear();
        recorder->answer = IDYES;
        s.sai();
        EXPECT_EQ(recorder->questions, QStringList{pergunta});
        recorder->questions.clear();
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Alunos("10A"), 29);
        EXPECT_FALSE(Doc()->IsModified());
        // Back to the starting point for the next way out.
        if (Doc()->IsLeitura())
            editor->OnCommand(32789);
        Vista()->GetSeparadores()->setCurrentIndex(0);
        Seleciona(0, {"10A", "MAT (T)"});
        Campo("1002")->setText(QStringLiteral("25"));
        Seleciona(0, {"11A"});
        ASSERT_EQ(Alunos("10A"), 25);
    }
}

// An edit the user ends with nothing changed, in a duration's cell (Esc, Enter, Tab, a click away,
// the same number typed again) or in the form (a text given back, the option clicked twice, the
// same room chosen), marks nothing: leaving the record writes nothing, and under another program's
// lock costs no wait and no box.
TEST_F(PainelEdicaoTest, AnEditThatChangesNothingMarksNothing) {
    Exec("UPDATE AtribuicaoDisciplinas SET SalaPreferencial='S1' WHERE Turma='10A' AND Disciplina='MAT'");
    struct Caso {
        const char* nome;
        std::function<void()> edita;
    };
    const Caso casos[] = {
        {"Esc na célula", [&] { QTest::keyClick(EditaDuracao(0), Qt::Key_Escape); }},
        {"Esc depois de escrever",
         [&] {
             QLineEdit* e = EditaDuracao(0);
             QTest::keyClicks(e, QStringLiteral("1"));
             QTest::keyClick(e, Qt::Key_Escape);
         }},
        {"Enter na célula", [&] { QTest::keyClick(EditaDuracao(0), Qt::Key_Return); }},
        {"Tab na célula", [&] { QTest::keyClick(EditaDuracao(1), Qt::Key_Tab); }},
        {"clique fora da célula",
         [&] {
             EditaDuracao(0);
             Campo("1002")->setFocus();
         }},
        {"o mesmo número",
         [&] {
             QLineEdit* e = EditaDuracao(1);
             QTest::keyClicks(e, QStringLiteral("02"));
             QTest::keyClick(e, Qt::Key_Return);
         }},
        {"texto devolvido",
         [&] {
             Campo("1002")->setText(QStringLiteral("30"));
             Campo("1002")->setText(QStringLiteral("25"));
             Campo("1003")->setText(QStringLiteral("3"));
             Campo("1003")->setText(QStringLiteral("2") + QLocale().decimalPoint() + QStringLiteral("00"));
         }},
        {"opção duas vezes",
         [&] {
             auto* opcao = Detalhe()->findChild<QCheckBox*>(QStringLiteral("1072"));
             opcao->click();
             opcao->click();
         }},
        {"a mesma sala",
         [&] {
             auto* sala = Detalhe()->findChild<QComboBox*>(QStringLiteral("1008"));
             emit sala->activated(sala->currentIndex());
         }},
    };
    AbreEditor();
    editor->OnCommand(32789);
    const QStringList antes = Dump();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Seleciona(0, {"10A", "MAT (T)"});
        ASSERT_EQ(Coluna(Detalhe()->GetDuracoes(), 1), (QStringList{"2", "2"}));
        c.edita();
        QApplication::processEvents();
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(Coluna(Detalhe()->GetDuracoes(), 1), (QStringList{"2", "2"}));
        BaseTrancada trava(school.path, tab->GetDatabase());
        recorder->errors.clear();
        Clica(0, {"11A"});
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Caminho(ItemActual()), QStringLiteral("11A"));
    }
    EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
}

// A duration typed beside the other lessons, of any size: one past every int, INT_MAX and the one
// below it are refused with the box's own message (summed without overflow), as are a lesson
// longer than a day (also as the write completes the last one) and one of 0; the cell shows the
// lesson as it was and nothing is written. A duration that fits is taken and loads back as typed.
TEST_F(PainelEdicaoTest, ATypedDurationPastItsLimitIsRefusedWhateverItsSize) {
    // 10A's MAT: 6 weekly hours (12 time units) in three lessons of 4; a day holds 6.
    Exec("UPDATE AtribuicaoDisciplinas SET HorasMax=6, NumAulas=3 WHERE Turma='10A' AND Disciplina='MAT'");
    Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
          {1, "10A", "MAT", "Teo", 0, 3, 2});
    Exec("UPDATE DuracaoAulas SET DuracaoAula=4 WHERE Turma='10A' AND Disciplina='MAT'");
    const QString total = QStringLiteral("<Duração total das aulas>");
    const QString invalida = QStringLiteral("<Duração inválida duma aula>");
    struct Caso {
        QString texto;
        QString erro;
    };
    const Caso casos[] = {
        {QStringLiteral("99999999999"), total},
        {QString::number(INT_MAX), total},
        {QString::number(INT_MAX - 1), total},
        {QStringLiteral("5"), total},
        {QStringLiteral("0"), invalida},
        // 4 + 1 + 4: the last lesson would be written as 12 - 5 = 7.
        {QStringLiteral("1"), invalida},
    };
    AbreEditor();
    editor->OnCommand(32789);
    const QStringList antes = LinhasMat();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        Seleciona(0, {"10A", "MAT (T)"});
        recorder->errors.clear();
        QLineEdit* e = EditaDuracao(1);
        QTest::keyClicks(e, c.texto);
        QTest::keyClick(e, Qt::Key_Return);
        ASSERT_TRUE(EsperaQue([&] { return !recorder->errors.isEmpty(); }));
        EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Valor impossivel.  %1 ").arg(c.erro)});
        EXPECT_EQ(Coluna(Detalhe()->GetDuracoes(), 1), (QStringList{"4", "4", "4"}));
        EXPECT_FALSE(Doc()->IsModified());
        Seleciona(0, {"11A"});
        EXPECT_EQ(Diferencas(antes, LinhasMat()), QStringList());
    }
    // 4 + 2 + 4: written as 4, 2, 6.
    Seleciona(0, {"10A", "MAT (T)"});
    recorder->errors.clear();
    QLineEdit* e = EditaDuracao(1);
    QTest::keyClicks(e, QStringLiteral("2"));
    QTest::keyClick(e, Qt::Key_Return);
    Seleciona(0, {"11A"});
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    const std::unique_ptr<TabHora> relida = Relida();
    const DiscAtrib* mat = Mat(*relida);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->GetDuracoes(), (std::vector<unsigned>{4, 2, 6}));
}

// The pane's numbers at and past their limits (a week of 5 days x 6 slots at 2 time units per
// hour: 30 units, 6 a day), typed as the user does, each field left with Enter: each one is either
// refused where it was typed, with the box's message, the buffer keeping what it held, or taken;
// either way what leaving the record writes is what the next open reads, without a word.
TEST_F(PainelEdicaoTest, ThePanesNumbersAreRefusedWhereTypedOrLoadBackAsTyped) {
    struct Passo {
        const char* campo;
        const char* texto;
    };
    struct Caso {
        std::vector<Passo> passos;
        const char* erro; // null: taken
    };
    const Caso casos[] = {
        {{{"1004", "30"}, {"1003", "15"}}, nullptr},
        {{{"1004", "5"}, {"1003", "15"}}, nullptr},
        {{{"1002", "999"}}, nullptr},
        {{{"1004", "31"}}, "<Nº Aulas>"},
        {{{"1004", "999"}}, "<Nº Aulas>"},
        {{{"1004", "0"}}, "<Nº Aulas>"},
        {{{"1004", "5"}, {"1003", "15,5"}}, "<Horas-Total>"},
        {{{"1003", "99"}}, "<Horas-Total>"},
        {{{"1003", "9999"}}, "<Horas-Total>"},
        {{{"1003", "0"}}, "<Horas-Total>"},
        // Lessons longer than a day: two of 7 units, or one of 8.
        {{{"1003", "7"}}, "<Horas-Total>"},
        {{{"1003", "4"}, {"1004", "1"}}, "<Nº Aulas>"},
    };
    const auto texto = [](const char* t) {
        return QString::fromUtf8(t).replace(QLatin1Char(','), QLocale().decimalPoint());
    };
    for (const Caso& c : casos) {
        std::string nome;
        for (const Passo& p : c.passos)
            nome += std::string(p.campo) + "=" + p.texto + " ";
        SCOPED_TRACE(nome);
        if (editor)
            editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        tab.reset();
        Exec(
            "UPDATE AtribuicaoDisciplinas SET HorasMax=2, NumAulas=2, AlunosDivisao=25 WHERE Turma='10A' AND "
            "Disciplina='MAT'");
        Exec("DELETE FROM DuracaoAulas WHERE Turma='10A' AND Disciplina='MAT' AND NumAula>2");
        Exec("UPDATE DuracaoAulas SET DuracaoAula=2 WHERE Turma='10A' AND Disciplina='MAT'");
        AbreEditor();
        editor->OnCommand(32789);
        Seleciona(0, {"10A", "MAT (T)"});
        recorder->errors.clear();
        for (const Passo& p : c.passos) {
            FMEdit* campo = Campo(p.campo);
            campo->setFocus();
            campo->selectAll();
            QTest::keyClicks(campo, texto(p.texto));
            QTest::keyClick(campo, Qt::Key_Return);
        }
        const Passo& ultimo = c.passos.back();
        const CAtribDoc::SValores& buffer = Doc()->GetBuffer();
        const double horas = QLocale().toDouble(texto(ultimo.texto));
        if (c.erro) {
            ASSERT_TRUE(EsperaQue([&] { return !recorder->errors.isEmpty(); }));
            EXPECT_EQ(recorder->errors,
                      QStringList{QStringLiteral("Valor impossivel.  %1 ").arg(QString::fromUtf8(c.erro))});
            if (QByteArray(ultimo.campo) == "1004")
                EXPECT_NE(buffer.numAulas, QByteArray(ultimo.texto).toInt());
            else
                EXPECT_NE(buffer.horas, horas);
        } else {
            QApplication::processEvents();
            EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
        }
        const CAtribDoc::SValores mostrado = buffer;
        recorder->errors.clear();
        Seleciona(0, {"11A"});
        QApplication::processEvents();
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
        const std::unique_ptr<TabHora> relida = Relida();
        const DiscAtrib* mat = Mat(*relida);
        ASSERT_NE(mat, nullptr);
        EXPECT_EQ(mat->GetNumAulas(), mostrado.numAulas);
        EXPECT_DOUBLE_EQ(mat->GetHorasMax(), mostrado.horas);
        EXPECT_EQ(mat->GetAlunos(), mostrado.alunos);
        if (!c.erro)
            for (const Passo& p : c.passos) {
                const QByteArray campo(p.campo);
                if (campo == "1004")
                    EXPECT_EQ(mat->GetNumAulas(), QByteArray(p.texto).toInt());
                else if (campo == "1003")
                    EXPECT_DOUBLE_EQ(mat->GetHorasMax(), QLocale().toDouble(texto(p.texto)));
                else
                    EXPECT_EQ(mat->GetAlunos(), QByteArray(p.texto).toInt());
            }
    }
}

// A text that is not a number pasted into a number box of the pane (the clipboard, Ctrl+V over the
// box's text) reaches nothing: the buffer keeps the value shown before the paste, and every way out
// of the record ("Gravar" with F7, a click on another class, closing the editor, "Sim" to the
// question of a record another program's lock refused) is refused as leaving the box refuses it:
// a beep for each refused character, the text from the last of them selected, the focus in the
// box, the record selected and in edit mode, nothing written and no box. A number typed over it
// then, and F7 writes it.
TEST_F(PainelEdicaoTest, APastedTextThatIsNotANumberIsRefusedOnEveryWayOutOfTheRecord) {
    enum class ESaida { F7, Clique, Fecho, SimAoFecho };
    struct Caso {
        const char* nome;
        const char* campo;
        const char* coluna;
        const char* colado;
        ESaida saida;
        const char* selecionado;
        int beeps;
        const char* bom;
    };
    // The numbers typed then only grow the assignment (no placed lesson is taken out), within a
    // day of 6 time units.
    const Caso casos[] = {
        {"Nº Alunos, abc, F7", "1002", "AlunosDivisao", "abc", ESaida::F7, "c", 3, "30"},
        {"Horas-Total, 12a, F7", "1003", "HorasMax", "12a", ESaida::F7, "a", 1, "3"},
        {"Nº Aulas, abc, F7", "1004", "NumAulas", "abc", ESaida::F7, "c", 3, "3"},
        {"Nº Alunos, 12a, clique em 11A", "1002", "AlunosDivisao", "12a", ESaida::Clique, "a", 1, "31"},
        {"Nº Aulas, 12a, fecho", "1004", "NumAulas", "12a", ESaida::Fecho, "a", 1, "4"},
        {"Horas-Total, abc, Sim ao fecho", "1003", "HorasMax", "abc", ESaida::SimAoFecho, "c", 3, "4"},
    };
    AbreEditor();
    const QString pergunta = RecordFormController::TextoPerguntaRecusado(editor->windowTitle());
    const auto guardado = [&](const char* coluna) {
        return Scalar(QStringLiteral("SELECT %1 FROM AtribuicaoDisciplinas WHERE Turma='10A' AND "
                                     "Disciplina='MAT'")
                          .arg(QLatin1String(coluna)))
            .toDouble();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        editor->OnCommand(32789);
        ASSERT_FALSE(Doc()->IsLeitura());
        Seleciona(0, {"10A", "MAT (T)"});
        FMEdit* campo = Campo(c.campo);
        if (c.saida == ESaida::SimAoFecho) {
            // Students typed and refused by the lock: the record asks before it is left again.
            BaseTrancada trava(school.path, tab->GetDatabase());
            Campo("1002")->setText(QStringLiteral("29"));
            editor->OnCommand(32789);
            ASSERT_TRUE(Doc()->IsEdicaoRecusada());
        }
        recorder->errors.clear();
        recorder->answer = IDYES;
        const QStringList antes = Dump();
        const CAtribDoc::SValores buffer = Doc()->GetBuffer();
        QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
        campo->setFocus();
        campo->selectAll();
        Tecla(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(campo->text(), QString::fromUtf8(c.colado));
        EXPECT_TRUE(Doc()->GetBuffer() == buffer) << "the buffer took the pasted text";

        const int beeps = recorder->beeps;
        switch (c.saida) {
        case ESaida::F7:
            Tecla(Qt::Key_F7);
            break;
        case ESaida::Clique:
            Clica(0, {"11A"});
            break;
        case ESaida::Fecho:
        case ESaida::SimAoFecho:
            Tecla(Qt::Key_F4, Qt::ControlModifier);
            break;
        }
        EXPECT_TRUE(EsperaQue([&] { return Caminho(ItemActual()) == QStringLiteral("10A/MAT (T)"); }));
        QApplication::processEvents();
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(Doc()->IsLeitura());
        EXPECT_EQ(campo->text(), QString::fromUtf8(c.colado));
        EXPECT_TRUE(campo->hasFocus());
        EXPECT_EQ(campo->selectedText(), QString::fromUtf8(c.selecionado));
        // Leaving the box by the click refuses it too, before the tree's selection does.
        if (c.saida == ESaida::Clique) {
            EXPECT_GE(recorder->beeps - beeps, c.beeps);
        } else {
            EXPECT_EQ(recorder->beeps - beeps, c.beeps);
        }
        EXPECT_EQ(recorder->questions, c.saida == ESaida::SimAoFecho ? QStringList{pergunta} : QStringList());
        recorder->questions.clear();
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
        EXPECT_TRUE(Doc()->GetBuffer() == buffer);
        if (&c == &casos[0])
            SaveScreen(editor, QStringLiteral("AtribEditor_NumeroColadoRecusado"));

        campo->selectAll();
        QTest::keyClicks(campo, QString::fromUtf8(c.bom));
        Tecla(Qt::Key_F7);
        QApplication::processEvents();
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(recorder->questions, c.saida == ESaida::SimAoFecho ? QStringList{pergunta} : QStringList());
        recorder->questions.clear();
        EXPECT_TRUE(Doc()->IsLeitura());
        EXPECT_DOUBLE_EQ(guardado(c.coluna), QByteArray(c.bom).toDouble());
        if (c.saida == ESaida::SimAoFecho) {
            EXPECT_EQ(Alunos("10A"), 29);
        }
    }
}

} // namespace
