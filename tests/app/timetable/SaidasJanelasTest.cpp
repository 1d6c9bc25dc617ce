// Every way out of every kind of window, as a table: window kinds x ways out ("Fecha tudo",
// "Gravar como...", opening another term, the window's close, closing the program, a move in a
// form) x states
// (unchanged, changed, changed and refused) x answers. The window's own question is asked once
// (none where the window writes unasked, as a form does), the answer is obeyed, the database is
// as the answer says ("Não" and "Cancelar" leave every table as it was before the edit), and the
// program can end afterwards.
#include "TimetableFixture.h"

#include "store/LinhasTabela.h"

#include "app/MainFrameReunioes.h"
#include "assignui/AtribDetailView.h"
#include "assignui/AtribViewEx.h"
#include "assignui/SplitterAtribFrame.h"
#include "controls/FMEdit.h"
#include "controls/HorizontalListBox.h"
#include "controls/ListCtrlEx.h"
#include "controls/TriStateTreeCtrl.h"
#include "forms/DialogosFormsAtrib.h"
#include "forms/DirectorTurmaView.h"
#include "forms/DiscDoc.h"
#include "forms/DiscTurma.h"
#include "forms/EspacoDiscExView.h"
#include "forms/GrupoDiscView.h"
#include "formscore/RecordFormController.h"
#include "meetingsui/DlgReunioesTurma.h"
#include "meetingsui/ReuniaoView.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <string>

namespace {

enum { ID_ESC = 32839, ID_SEGUINTE = 32845 };

// The class pickers of the assignment forms choose 7A.
class Escolhe7A : public CDialogosFormsAtrib {
public:
    std::optional<QString> EscolheTurma(TabHora*, CAtribDoc*, int, QWidget*) override {
        return QStringLiteral("7A");
    }
    std::optional<std::vector<DiscAtrib*>> EscolheDiscAtribs(CAtribDoc*, QWidget*) override {
        return std::nullopt;
    }
    std::optional<SDiscTurma> EscolheDisciplinaEquiv(CAtribDoc*, const SDiscTurma&, QWidget*) override {
        return std::nullopt;
    }
    std::optional<SProcura> ProcuraDirector(TabHora*, QWidget*) override { return std::nullopt; }
    std::optional<SProcura> ProcuraGrupo(TabHora*, QWidget*) override { return std::nullopt; }
};

enum class Estado { Inalterada, Alterada, Recusada };
enum class Via { FechaTudo, GravarComo, AbrirEpoca, Fechar, Sair, Seguinte };

class SaidasTest;

// A kind of window: how it opens, how it is changed, where its change is stored.
struct TipoJanela {
    std::string nome;
    std::function<COrvoChildFrame*(SaidasTest*)> abre;
    // Changes it; with `recusa` the change is one that its save refuses. Null: it holds no change.
    std::function<void(SaidasTest*, COrvoChildFrame*, bool recusa)> altera;
    // For the refused state, a table and the condition on a row written to it under which a
    // trigger refuses the write of the change in the open term (no table: the form itself refuses
    // the change).
    const char* tabelaRecusada = nullptr;
    const char* linhaRecusada = nullptr;
    // Whether the change is stored in the term.
    std::function<bool(SaidasTest*, int epoca)> gravado;
    // The window's own question (a form's, once its record was refused).
    QString pergunta;
    // A changed window asks before it goes; a form and the assignment editor write unasked.
    bool perguntaAlterada = false;
    // Its changes are the term's solution, which "Gravar como..." writes into the new term.
    bool naSolucao = false;
    bool form = false;
};

// The application's small school with more, so that each window kind has something to show and
// change: a course and a teacher group; 7B with MAT; the group "G" of 7A's and 7B's MAT with
// their lessons placed (its members cannot change); a spacing rule of 7A's MAT and POR; a saved
// meeting plan (7A in S1 at 14:00, 7B in S2 at 15:30).
class SaidasTest : public TimetableTest {
public:
    using TimetableTest::Coloca;
    using TimetableTest::frame;
    using TimetableTest::T;

protected:
    void SetUp() override {
        TimetableTest::SetUp();
        Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {1, "CT", "Ciências", "C1"});
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Grupo 1"});
        Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
        Atribuicao("7B", "MAT", 1, {2, 2, 1});
        for (const char* turma : {"7A", "7B"}) {
            Linha("AgrupamentoDisciplinas",
                  "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
                  {1, "G", turma, "MAT", "Teo", 0, 0});
            for (int hora : {1, 2})
                Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Fixa",
                      {1, turma, "MAT", "Teo", 0, 1, hora, 0});
        }
        for (const char* disc : {"MAT", "POR"})
            Linha("EspacamentoDisciplinasEx",
                  "NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma Almoco "
                  "MesmaDisciplina",
                  {1, 1, "7A", disc, "Teo", 0, 1, 0, 0, 0, 0});
        ConfiguraReunioes();
        Linha("Reunioes", "NumEpoca IDReuniao IDGrupo Turma Data Sala",
              {1, 1, 0, "7A", 73386.0 + 14.0 / 24, "S1"});
        Linha("Reunioes", "NumEpoca IDReuniao IDGrupo Turma Data Sala",
              {1, 1, 1, "7B", 73386.0 + 15.5 / 24, "S2"});
        // The records stored as their forms write them back, so that a record shown in edit mode
        // and written unchanged (a form writes the record shown as it closes) stays as it was.
        Exec("UPDATE Turmas SET Epoca_Fim=0");
        for (const char* turma : {"7A", "7B"})
            Linha("DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {1, turma, 0, 0, 0, "", 0});
        Exec("UPDATE Salas SET Epoca_Fim=0, Codigo='0'");
        Exec("UPDATE Docentes SET Epoca_Final=0, Creditos=0.0, Grau_Academico='', IDGrupo=0, Email=''");
        Exec("UPDATE Disciplinas SET Codigo='0', Epoca_Fim=0, Tipo_Sala_Pratica='', "
             "Tipo_Sala_Teorica_Pratica='', "
             "Tipo_Sala_Laboratorio='', Tipo_Sala_Seminario='', Tipo_Sala_Estagio='', Tipo_Sala_Tutorial='', "
             "Tipo_Sala_Campo=''");
        db.reset();
        modelo = dir.filePath(QStringLiteral("modelo.mdb"));
        ASSERT_TRUE(QFile::copy(path, modelo));
        m_pDialogos = CDialogosFormsAtrib::Set(&escolha);
    }
    void TearDown() override {
        CDialogosFormsAtrib::Set(m_pDialogos);
        TimetableTest::TearDown();
    }

public:
    // The school as it was set up, a trigger refusing the open term's rows of `tabela` that meet
    // `condicao` (none when null), the application started on it.
    void Reinicia(const char* tabela, const char* condicao) {
        if (frame) {
            guiao->resposta = IDNO;
            frame->ClearCmdHorario();
        }
        frame = nullptr;
        app.reset();
        for (const char* sufixo : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(sufixo));
        ASSERT_TRUE(QFile::copy(modelo, path));
        if (tabela) {
            CADODatabase base;
            base.Open(path);
            for (const char* escrita : {"INSERT", "UPDATE"})
                base.Execute(
                    QStringLiteral("CREATE TRIGGER Recusa%1 BEFORE %1 ON %2 WHEN NEW.NumEpoca=1 AND %3 "
                                   "BEGIN SELECT RAISE(ABORT, 'Gravação recusada'); END")
                        .arg(QLatin1String(escrita), QLatin1String(tabela), QLatin1String(condicao)),
                    QVariantList());
        }
        ASSERT_NE(Arranca(), nullptr);
        guiao->perguntas.clear();
        guiao->erros.clear();
    }

    // Every table of the terms set up (a term saved as a new one left out), through a connection
    // of the test's own.
    QStringList Base() const {
        CADODatabase base;
        base.Open(path);
        QStringList tudo;
        for (const STableDef& def : CDatabaseSchema::PermanentTables()) {
            tudo << QStringLiteral("## ") + def.name;
            tudo << Linhas(&base, def.name,
                           def.hasNumEpoca() ? QStringLiteral("NumEpoca<=3") : QStringLiteral("1=1"));
        }
        return tudo;
    }
    int Conta(const char* sql, const QVariantList& valores) const {
        CADODatabase base;
        base.Open(path);
        CADORecordset rs(&base);
        rs.Open(QString::fromUtf8(sql), valores);
        QVariant v;
        if (!rs.IsBof())
            rs.GetFieldValueByIndex(0, v);
        return v.toInt();
    }
    // The number of the term "Gravar como..." made, 0 when none.
    int EpocaNova() const { return Conta("SELECT MAX(NumEpoca) FROM Epocas WHERE Sigla='T9'", {}); }

    COrvoChildFrame* Abre(int id) {
        frame->OnCommand(id);
        QCoreApplication::processEvents();
        return frame->ActiveChildFrame();
    }
    static bool Aberta(const QPointer<COrvoChildFrame>& janela, CMainFrame* frame) {
        return janela && frame->GetMdiArea()->subWindowList().contains(janela.data());
    }

    static QString Texto(Via via) {
        switch (via) {
        case Via::FechaTudo:
            return QStringLiteral("Fecha tudo");
        case Via::GravarComo:
            return QStringLiteral("Gravar como...");
        case Via::AbrirEpoca:
            return QStringLiteral("opening a term");
        case Via::Fechar:
            return QStringLiteral("Ctrl+F4");
        case Via::Sair:
            return QStringLiteral("closing the program");
        case Via::Seguinte:
            return QStringLiteral("F11");
        }
        return QString();
    }
    static QString Texto(Estado estado) {
        switch (estado) {
        case Estado::Inalterada:
            return QStringLiteral("unchanged");
        case Estado::Alterada:
            return QStringLiteral("changed");
        case Estado::Recusada:
            return QStringLiteral("changed and refused");
        }
        return QString();
    }

    // One row: the window opened, brought to the state, left the way given with the answer given.
    void Caso(const TipoJanela& j, Via via, Estado estado, int resposta) {
        Reinicia(estado == Estado::Recusada ? j.tabelaRecusada : nullptr, j.linhaRecusada);
        if (HasFatalFailure())
            return;
        const QPointer<COrvoChildFrame> janela = j.abre(this);
        ASSERT_TRUE(janela);
        const QStringList antes = Base();
        if (estado != Estado::Inalterada) {
            j.altera(this, janela, estado == Estado::Recusada);
            QCoreApplication::processEvents();
        }
        if (estado == Estado::Recusada) {
            // Its close tries the save first, which is refused with its reason: the window stays.
            guiao->resposta = IDYES;
            janela->close();
            QCoreApplication::processEvents();
            ASSERT_TRUE(Aberta(janela, frame)) << "a refused save keeps the window";
            ASSERT_FALSE(guiao->erros.isEmpty()) << "the refusal says why";
            ASSERT_EQ(Diferencas(antes, Base()), QStringList());
        }
        guiao->perguntas.clear();
        guiao->erros.clear();
        guiao->resposta = resposta;

        // What the row expects: the user asked, or the window writing unasked; the save refused
        // again; the window kept.
        const bool semPergunta = via == Via::GravarComo && j.naSolucao;
        const bool pergunta = !semPergunta && (estado == Estado::Recusada ||
                                               (estado == Estado::Alterada && j.perguntaAlterada));
        const bool grava = pergunta ? resposta == IDYES : estado != Estado::Inalterada;
        const bool recusa = estado == Estado::Recusada && !semPergunta;
        const bool gravado = grava && !recusa;
        const bool fica = via == Via::Seguinte || (pergunta && resposta == IDCANCEL) || (grava && recusa);

        bool saiu = false;
        switch (via) {
        case Via::FechaTudo:
            frame->OnCommand(ID_FECHA_TUDO);
            break;
        case Via::GravarComo:
            GravaComo(frame, QStringLiteral("T9"), QString());
            break;
        case Via::AbrirEpoca:
            AbreEpocaPeloDialogo(frame, QStringLiteral("T2"));
            break;
        case Via::Fechar:
            janela->OnCommand(ID_FECHAR);
            break;
        case Via::Sair:
            saiu = frame->close();
            break;
        case Via::Seguinte:
            janela->OnCommand(ID_SEGUINTE);
            break;
        }
        QCoreApplication::processEvents();

        EXPECT_EQ(guiao->perguntas.size(), pergunta ? 1 : 0)
            << guiao->perguntas.join(QLatin1Char('|')).toStdString();
        SCOPED_TRACE("boxes: " + guiao->erros.join(QLatin1Char('|')).toStdString());
        if (pergunta && !guiao->perguntas.isEmpty()) {
            EXPECT_EQ(guiao->perguntas.front(), j.pergunta);
        }
        EXPECT_EQ(Aberta(janela, frame), fica);
        if (via == Via::Sair) {
            EXPECT_EQ(saiu, !fica);
        }
        const int nova = EpocaNova();
        if (via == Via::GravarComo) {
            EXPECT_EQ(nova != 0, !fica) << "the new term is made once every window agreed";
        }
        if (via == Via::AbrirEpoca) {
            EXPECT_EQ(Tab()->GetEpoca()->GetNumEpoca(), fica ? 1 : 3)
                << "the term opens once every window agreed";
        }
        const auto confere = [&](const char* quando) {
            SCOPED_TRACE(quando);
            const int alvo = via == Via::GravarComo && nova ? nova : 1;
            if (gravado) {
                EXPECT_TRUE(j.gravado(this, alvo));
            } else {
                EXPECT_EQ(Diferencas(antes, Base()), QStringList());
                EXPECT_FALSE(j.gravado(this, alvo));
            }
        };
        confere("after the way out");

        // The program ends, "Não" dropping what is still held.
        if (!saiu) {
            guiao->resposta = IDNO;
            EXPECT_TRUE(frame->close()) << "the program can end";
            QCoreApplication::processEvents();
        }
        confere("after the program ended");
    }

    // Every way out of the window kind, in every state, with every answer its question has.
    void Corre(const TipoJanela& j) {
        for (const Via via :
             {Via::FechaTudo, Via::GravarComo, Via::AbrirEpoca, Via::Fechar, Via::Sair, Via::Seguinte}) {
            if (via == Via::Seguinte && !j.form)
                continue;
            for (const Estado estado : {Estado::Inalterada, Estado::Alterada, Estado::Recusada}) {
                if (estado != Estado::Inalterada && !j.altera)
                    continue;
                const bool pergunta =
                    !(via == Via::GravarComo && j.naSolucao) &&
                    (estado == Estado::Recusada || (estado == Estado::Alterada && j.perguntaAlterada));
                for (const int resposta :
                     pergunta ? std::vector<int>{IDYES, IDNO, IDCANCEL} : std::vector<int>{IDYES}) {
                    SCOPED_TRACE(j.nome + ", " + Texto(via).toStdString() + ", " +
                                 Texto(estado).toStdString() +
                                 (pergunta ? resposta == IDYES  ? ", Sim"
                                             : resposta == IDNO ? ", Não"
                                                                : ", Cancelar"
                                           : ""));
                    Caso(j, via, estado, resposta);
                }
            }
        }
    }

    // A record form of the tables: F7, `valor` typed into field `campo`; refused, its key field
    // (1001) emptied as well. `sql` counts the records holding the value.
    TipoJanela FormTabela(int id, const char* titulo, const char* campo, const char* valor, const char* sql) {
        TipoJanela j;
        j.nome = titulo;
        j.abre = [id](SaidasTest* t) { return t->Abre(id); };
        j.altera = [campo, valor](SaidasTest*, COrvoChildFrame* janela, bool recusa) {
            janela->OnCommand(ID_EDITAR);
            janela->findChild<QLineEdit*>(QLatin1String(campo))->setText(QString::fromUtf8(valor));
            if (recusa)
                janela->findChild<QLineEdit*>(QStringLiteral("1001"))->clear();
        };
        j.gravado = [sql, valor](SaidasTest* t, int) {
            return t->Conta(sql, {QString::fromUtf8(valor)}) > 0;
        };
        j.pergunta = RecordFormController::TextoPerguntaRecusado(QString::fromUtf8(titulo));
        j.form = true;
        return j;
    }
    // A form on the assignment document: F7, then `altera`.
    TipoJanela Atrib(int id, const char* titulo, std::function<void(COrvoChildFrame*, bool)> altera,
                     const char* tabela, const char* linha, const char* sql) {
        TipoJanela j;
        j.nome = titulo;
        j.abre = [id](SaidasTest* t) { return t->Abre(id); };
        j.altera = [altera](SaidasTest*, COrvoChildFrame* janela, bool recusa) {
            janela->OnCommand(ID_EDITAR);
            altera(janela, recusa);
        };
        j.tabelaRecusada = tabela;
        j.linhaRecusada = linha;
        j.gravado = [sql](SaidasTest* t, int epoca) { return t->Conta(sql, {epoca}) > 0; };
        j.pergunta = RecordFormController::TextoPerguntaRecusado(QString::fromUtf8(titulo));
        j.form = true;
        return j;
    }

    QString modelo;
    Escolhe7A escolha;

private:
    CDialogosFormsAtrib* m_pDialogos = nullptr;
};

TEST_F(SaidasTest, RecordForms) {
    const std::vector<TipoJanela> janelas = {
        FormTabela(32800, "Tipo de Sala", "1002", "Normal grande",
                   "SELECT COUNT(*) FROM TiposSala WHERE Descricao=?"),
        FormTabela(32801, "Sala", "1002", "37", "SELECT COUNT(*) FROM Salas WHERE Capacidade=?"),
        FormTabela(32802, "Categoria", "1002", "Categoria nova",
                   "SELECT COUNT(*) FROM Categorias WHERE Descricao=?"),
        FormTabela(33026, "Grupo de Docentes", "1002", "Grupo novo",
                   "SELECT COUNT(*) FROM GrupoDocentes WHERE Descricao=?"),
        FormTabela(32803, "Docente", "1002", "Ana Maria Silva", "SELECT COUNT(*) FROM Docentes WHERE Nome=?"),
        FormTabela(32804, "Disciplina", "1002", "Matemática A",
                   "SELECT COUNT(*) FROM Disciplinas WHERE Nome=?"),
        FormTabela(33105, "Curso", "1002", "Ciências e Tecnologias",
                   "SELECT COUNT(*) FROM Cursos WHERE Designacao=?"),
        FormTabela(32805, "Turma", "1002", "Sétimo X", "SELECT COUNT(*) FROM Turmas WHERE Titulo=?"),
        FormTabela(32799, "Época", "1001", "T1X", "SELECT COUNT(*) FROM Epocas WHERE Sigla=?"),
    };
    for (const TipoJanela& j : janelas)
        Corre(j);
}

TEST_F(SaidasTest, AssignmentForms) {
    const std::vector<TipoJanela> janelas = {
        Atrib(
            32807, "Atribuição de Disciplinas",
            [](COrvoChildFrame* janela, bool) {
                qobject_cast<CDiscTurma*>(janela->GetView())->GetAlunos()->setText(QStringLiteral("31"));
            },
            "AtribuicaoDisciplinas", "NEW.AlunosDivisao=31",
            "SELECT COUNT(*) FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma='7A' AND "
            "AlunosDivisao=31"),
        Atrib(
            32806, "Atribuição de Docentes",
            [](COrvoChildFrame* janela, bool) {
                auto* form = qobject_cast<CDiscDoc*>(janela->GetView());
                const QList<QListWidgetItem*> bruno =
                    form->GetDisponiveis()->findItems(QStringLiteral("Bruno Costa"), Qt::MatchContains);
                ASSERT_EQ(bruno.size(), 1);
                bruno.front()->setSelected(true);
                form->GetDireita()->click();
            },
            "AtribuicaoDocentes", "NEW.Disciplina='MAT' AND NEW.NumDoc=2",
            "SELECT COUNT(*) FROM AtribuicaoDocentes WHERE NumEpoca=? AND Turma='7A' AND Disciplina='MAT' "
            "AND "
            "NumDoc=2"),
        Atrib(
            33005, "Directores de Turma",
            [](COrvoChildFrame* janela, bool) {
                qobject_cast<CDirectorTurmaView*>(janela->GetView())
                    ->GetOrdem()
                    ->setText(QStringLiteral("3"));
            },
            "DirectorTurma", "NEW.Ordem=3",
            "SELECT COUNT(*) FROM DirectorTurma WHERE NumEpoca=? AND Turma='7A' AND Ordem=3"),
        Atrib(
            32957, "Espaçamento de Disciplinas",
            [](COrvoChildFrame* janela, bool) {
                qobject_cast<CEspacoDiscExView*>(janela->GetView())->GetDias()->setText(QStringLiteral("3"));
            },
            "EspacamentoDisciplinasEx", "NEW.EspacoDias=3",
            "SELECT COUNT(*) FROM EspacamentoDisciplinasEx WHERE NumEpoca=? AND EspacoDias=3"),
        // The group's members cannot change while their lessons are placed: a member deleted is
        // refused ("Já existem aulas da disciplina"); a new name is written.
        Atrib(
            32951, "Agrupamento de Disciplinas",
            [](COrvoChildFrame* janela, bool recusa) {
                if (recusa) {
                    auto* lista = janela->findChild<CListCtrlEx*>(QStringLiteral("1043"));
                    QTest::keyClick(lista, Qt::Key_Delete);
                    ASSERT_EQ(lista->GetItemCount(), 1);
                } else {
                    janela->findChild<QLineEdit*>(QStringLiteral("1001"))->setText(QStringLiteral("G2"));
                }
            },
            nullptr, nullptr,
            "SELECT COUNT(*) FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND NomeGrupo='G2'"),
    };
    for (const TipoJanela& j : janelas)
        Corre(j);
}

TEST_F(SaidasTest, AssignmentEditor) {
    TipoJanela j;
    j.nome = "Definição das Atribuições";
    j.abre = [](SaidasTest* t) {
        t->frame->OnCommand(33006);
        return static_cast<COrvoChildFrame*>(
            qobject_cast<CSplitterAtribFrame*>(t->frame->GetMdiArea()->currentSubWindow()));
    };
    // The students of 7A's MAT typed into the detail pane, in edit mode.
    j.altera = [](SaidasTest* t, COrvoChildFrame* janela, bool) {
        t->frame->OnCommand(ID_EDITAR);
        auto* editor = static_cast<CSplitterAtribFrame*>(janela);
        CTriStateTreeCtrl* arvore = editor->GetVista()->GetArvore(0);
        arvore->setCurrentItem(arvore->FindItemByText(arvore->FindItemByText(nullptr, QStringLiteral("7A")),
                                                      QStringLiteral("MAT (T)")));
        editor->GetDetalhe()->findChild<QLineEdit*>(QStringLiteral("1002"))->setText(QStringLiteral("31"));
    };
    j.tabelaRecusada = "AtribuicaoDisciplinas";
    j.linhaRecusada = "NEW.AlunosDivisao=31";
    j.gravado = [](SaidasTest* t, int epoca) {
        return t->Conta("SELECT COUNT(*) FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma='7A' AND "
                        "AlunosDivisao=31",
                        {epoca}) > 0;
    };
    j.pergunta = RecordFormController::TextoPerguntaRecusado(QStringLiteral("Definição das Atribuições"));
    Corre(j);

    // Esc drops the refused record with its mark: the next edit is written unasked on closing.
    Reinicia("AtribuicaoDisciplinas", "NEW.AlunosDivisao=31");
    auto* editor = static_cast<CSplitterAtribFrame*>(j.abre(this));
    ASSERT_NE(editor, nullptr);
    j.altera(this, editor, true);
    editor->close();
    ASSERT_EQ(guiao->erros.size(), 1);
    QLineEdit* alunos = editor->GetDetalhe()->findChild<QLineEdit*>(QStringLiteral("1002"));
    alunos->setFocus();
    ASSERT_TRUE(alunos->hasFocus());
    editor->OnCommand(ID_ESC);
    EXPECT_EQ(alunos->text(), QStringLiteral("25"));
    alunos->setText(QStringLiteral("29"));
    const QPointer<COrvoChildFrame> janela(editor);
    editor->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(guiao->perguntas.isEmpty()) << guiao->perguntas.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Aberta(janela, frame));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM AtribuicaoDisciplinas WHERE Turma='7A' AND AlunosDivisao=29", {}),
              1);
}

TEST_F(SaidasTest, TimetableWindow) {
    TipoJanela j;
    j.nome = "Turma: 7A";
    j.abre = [](SaidasTest* t) {
        t->frame->ShowHorarioTurma(t->T("7A"), true);
        QCoreApplication::processEvents();
        return t->frame->ActiveChildFrame();
    };
    // A lesson of POR placed where the class is free.
    j.altera = [](SaidasTest* t, COrvoChildFrame* janela, bool) {
        t->Coloca("7A", "POR", 2, 3);
        janela->GetView()->GetDocument()->SetModifiedFlag(true);
    };
    j.tabelaRecusada = "Aulas";
    j.linhaRecusada = "NEW.Disciplina='POR'";
    j.gravado = [](SaidasTest* t, int epoca) {
        return t->Conta("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=? AND Turma='7A' AND Disciplina='POR'",
                        {epoca}) > 0;
    };
    j.pergunta = QStringLiteral("Turma: 7A foi modificada.\nQuer gravar ?");
    j.perguntaAlterada = true;
    j.naSolucao = true;
    Corre(j);
}

// Its "Fecha tudo" and "Gravar como..." once dropped a changed plan without its question.
TEST_F(SaidasTest, MeetingPlan) {
    TipoJanela j;
    j.nome = "Reuniões";
    j.abre = [](SaidasTest* t) {
        NoDialogo<CDlgReunioesTurma>([](CDlgReunioesTurma* dlg) {
            if (dlg->GetNova()->isChecked())
                dlg->GetNova()->click();
            dlg->GetOK()->click();
        });
        return t->Abre(MainFrameReunioes::ID_REUNIOES);
    };
    // 7A's room becomes S2.
    j.altera = [](SaidasTest*, COrvoChildFrame* janela, bool) {
        auto* view = qobject_cast<CReuniaoView*>(janela->GetView());
        ASSERT_EQ(view->GetModelo()->index(0, 1).data().toString(), QStringLiteral("7A"));
        view->OnSalaEscolhida(0, 2, QStringLiteral("S2"));
    };
    j.tabelaRecusada = "Reunioes";
    j.linhaRecusada = "NEW.Turma='7A' AND NEW.Sala='S2'";
    j.gravado = [](SaidasTest* t, int epoca) {
        return t->Conta("SELECT COUNT(*) FROM Reunioes WHERE NumEpoca=? AND Turma='7A' AND Sala='S2'",
                        {epoca}) > 0;
    };
    j.pergunta = QStringLiteral("Deseja guardar a Hipotese '1' para as reuniões de '1º Período'?");
    j.perguntaAlterada = true;
    Corre(j);
}

// Windows that hold no change go without a question.
TEST_F(SaidasTest, OverviewMapAndList) {
    for (const auto& [id, nome] : {std::pair{32929, "Mapa"}, std::pair{32797, "Aulas por Atribuir"}}) {
        TipoJanela j;
        j.nome = nome;
        j.abre = [id = id](SaidasTest* t) { return t->Abre(id); };
        j.gravado = [](SaidasTest*, int) { return false; };
        Corre(j);
    }
}

} // namespace
