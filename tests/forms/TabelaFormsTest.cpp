// The table forms in their child window, on the store's small school: the keys reach the form
// through the window's actions, the status-bar indicators follow it, Enter moves between the
// fields, and closing writes and tells the main window.
#include "store/LinhasTabela.h"
#include "store/StoreFixture.h"
#include "support/ContaFoco.h"
#include "support/FakeFramePrincipal.h"
#include "support/Screens.h"
#include "support/TrincoExportacao.h"

#include "controls/FMEdit.h"
#include "controls/ListCtrlEx.h"
#include "forms/CategView.h"
#include "forms/CursoView.h"
#include "forms/DiscTurma.h"
#include "forms/DisciplinaExView.h"
#include "forms/DocView.h"
#include "forms/EpocaView.h"
#include "forms/GrupoDocView.h"
#include "forms/SalaView.h"
#include "forms/TipoSalaView.h"
#include "forms/TurmaView.h"
#include "framework/CommandTable.h"
#include "framework/DialogRunner.h"
#include "framework/OrvoTabFrame.h"
#include "framework/OrvoTabListFrm.h"
#include "interchange/ExportacaoHorarios.h"
#include "model/Epoca.h"
#include "model/RelatorioCarga.h"
#include "model/TemHorario.h"
#include "model/Turma.h"
#include "model/solucao/ParamOptimizacao.h"
#include "model/solucao/SolucaoHorario.h"
#include "optimui/OpcaoDocente.h"
#include "optimui/OpcaoTurma.h"
#include "optimui/ParOptDiscPage.h"
#include "optimui/ParOptDocPage.h"
#include "optimui/ParOptTurPage.h"
#include "pickers/DlgSelec.h"
#include "reportsui/OrvoListaView.h"
#include "store/RotulosColunas.h"
#include "termsetup/DesigPropSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <map>
#include <set>

namespace {

// A label as the user reads it: no mnemonic, no colon.
QString Limpo(QString texto) {
    texto.remove(QLatin1Char('&'));
    texto = texto.trimmed();
    if (texto.endsWith(QLatin1Char(':')))
        texto.chop(1);
    return texto.trimmed();
}

// The label whose buddy a widget is, or none.
QString RotuloAmigo(QWidget* raiz, QWidget* w) {
    for (QLabel* l : raiz->findChildren<QLabel*>())
        if (l->buddy() == w && !Limpo(l->text()).isEmpty())
            return Limpo(l->text());
    return QString();
}

// The label beside a widget in its grid's row, or none.
QString RotuloDaLinha(QWidget* w) {
    auto* grelha = w->parentWidget() ? qobject_cast<QGridLayout*>(w->parentWidget()->layout()) : nullptr;
    const int indice = grelha ? grelha->indexOf(w) : -1;
    if (indice < 0)
        return QString();
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    grelha->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
    QLayoutItem* antes = coluna > 0 ? grelha->itemAtPosition(linha, coluna - 1) : nullptr;
    auto* rotulo = antes ? qobject_cast<QLabel*>(antes->widget()) : nullptr;
    return rotulo ? Limpo(rotulo->text()) : QString();
}

// The label of a field: the label whose buddy it is or that stands beside it, a button's own text,
// a list's header, the label of the row it is part of, the title of the group it fills alone.
QString RotuloDe(QWidget* raiz, QWidget* campo) {
    for (const QString& r : {RotuloAmigo(raiz, campo), RotuloDaLinha(campo)})
        if (!r.isEmpty())
            return r;
    if (auto* b = qobject_cast<QAbstractButton*>(campo); b && !Limpo(b->text()).isEmpty())
        return Limpo(b->text());
    if (auto* t = qobject_cast<QTreeWidget*>(campo))
        return Limpo(t->headerItem()->text(0));
    for (QWidget* w = campo->parentWidget(); w && w != raiz; w = w->parentWidget())
        if (const QString r = RotuloAmigo(raiz, w); !r.isEmpty())
            return r;
    if (auto* g = qobject_cast<QGroupBox*>(campo->parentWidget()))
        return Limpo(g->title());
    return QString();
}

// The field of a column on a form or page: its object id, or two ids for a pair of choices
// ("Flutuante / Fixa no fim da página"); no id: the page itself is the field (a list of names).
QString RotuloCampo(QWidget* raiz, const QString& ids) {
    QStringList rotulos;
    for (const QString& id : ids.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        auto* campo = raiz->findChild<QWidget*>(id);
        if (!campo)
            return QStringLiteral("<sem campo %1>").arg(id);
        rotulos << RotuloDe(raiz, campo);
    }
    return rotulos.join(QStringLiteral(" / "));
}

class TabelaFormsTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        tabHora = Abre();
        ASSERT_TRUE(tabHora->GetEpoca());
        main.tabHora = tabHora.get();
        main.janela.show();
    }
    void TearDown() override {
        CDialogRunner::SetRunner(nullptr);
        StoreFixture::TearDown();
    }
    // The next pickers are answered: 'preenche' types into the picker, then OK (or Cancel).
    void Responde(std::function<void(TDlgSelec&)> preenche, bool ok = true) {
        CDialogRunner::SetRunner([this, preenche, ok](QDialog& dlg) {
            auto* picker = qobject_cast<TDlgSelec*>(&dlg);
            EXPECT_NE(picker, nullptr);
            if (!picker)
                return int(QDialog::Rejected);
            pickers.push_back(picker->IsLista());
            preenche(*picker);
            if (!ok)
                return int(QDialog::Rejected);
            picker->accept();
            return int(QDialog::Accepted);
        });
    }
    static void Texto(TDlgSelec& dlg, int id, const QString& texto) {
        if (auto* e = dlg.findChild<QLineEdit*>(QString::number(id)))
            e->setText(texto);
        else
            ADD_FAILURE() << id;
    }
    // Opens a form as the main window's command does.
    template <class View> View* AbreForm(const QString& titulo, int flag) {
        auto* view = new View(&main);
        frame = new COrvoTabFrame(&main);
        COrvoFormView::Abre(&main, frame, view, CFramePrincipal::ModoTabela, titulo, flag);
        QApplication::processEvents();
        return view;
    }
    // A key pressed in the focused control of the form's window.
    void Tecla(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* alvo = QApplication::focusWidget();
        if (!alvo || !frame->isAncestorOf(alvo))
            alvo = frame;
        QTest::keyClick(alvo, key, mod);
    }
    QString Contador() const { return main.GetPaneText(4); }
    // Ins in the teachers' form (in edit mode): "Nova Docente" typed with that code and category,
    // and 5 hours of the service "Apoio".
    void NovoDocente(CDocView* form, const char* codigo, const char* categoria) {
        Tecla(Qt::Key_Insert);
        form->GetCodigo()->setText(QString::fromLatin1(codigo));
        form->GetNome()->setText(QStringLiteral("Nova Docente"));
        form->GetCategoria()->setCurrentIndex(form->GetCategoria()->findText(QString::fromLatin1(categoria)));
        form->GetCargos()->setCurrentIndex(form->GetCargos()->findText(QStringLiteral("Apoio")));
        form->GetHorasServico()->setText(QStringLiteral("5"));
        form->OnAdicionar();
    }
    QString Modo() const { return main.GetPaneText(5); }

    std::unique_ptr<TabHora> tabHora;
    std::vector<bool> pickers;
    FakeFramePrincipal main;
    COrvoTabFrame* frame = nullptr;
};

} // namespace

TEST_F(TabelaFormsTest, RoomTypesOnAnEmptyTable) {
    Exec("DELETE FROM Salas");
    Exec("DELETE FROM Disciplinas");
    Exec("DELETE FROM TiposSala");
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    EXPECT_TRUE(main.IsOpenFlag(32800));
    EXPECT_EQ(Contador(), QStringLiteral("0 de 0 [ Tipo de Sala ]"));
    EXPECT_EQ(Modo(), QStringLiteral("Leitura"));
    EXPECT_TRUE(form->GetSigla()->isReadOnly());
    SaveScreen(frame, QStringLiteral("TipoSala_Leitura"));

    Tecla(Qt::Key_F7);
    EXPECT_EQ(Modo(), QStringLiteral("Edição"));
    EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
    EXPECT_TRUE(form->GetSigla()->hasFocus());
    QTest::keyClicks(form->GetSigla(), QStringLiteral("LAB"));
    // Enter goes to the description, as Tab does; from the last field back to the first.
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(form->GetDescricao()->hasFocus());
    form->GetDescricao()->insert(QStringLiteral("Laboratório"));
    SaveScreen(frame, QStringLiteral("TipoSala_Edicao"));
    Tecla(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form->GetSigla()->hasFocus());
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Count(QStringLiteral("TiposSala"), QStringLiteral("Sigla='LAB' AND Descricao='Laboratório'")),
              1);
    EXPECT_EQ(Contador(), QStringLiteral("1 de 1 [ Tipo de Sala ]"));
    EXPECT_EQ(Modo(), QStringLiteral("Leitura"));
}

// Ins starts a new record in the form's first field, wherever the caret was: typing goes where
// the user expects (a room type was once saved with its sigla and description swapped).
TEST_F(TabelaFormsTest, InsPutsTheCaretInTheFirstField) {
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    Tecla(Qt::Key_F7);
    form->GetDescricao()->setFocus();
    Tecla(Qt::Key_Insert);
    EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
    EXPECT_TRUE(form->GetSigla()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("GIN"));
    Tecla(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ginasio"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Count(QStringLiteral("TiposSala"), QStringLiteral("Sigla='GIN' AND Descricao='Ginasio'")), 1);

    // The teachers' form too: its code comes first, before the lists and the name.
    auto* docente = AbreForm<CDocView>(QStringLiteral("Docente"), 32803);
    Tecla(Qt::Key_F7);
    docente->GetEmail()->setFocus();
    Tecla(Qt::Key_Insert);
    EXPECT_TRUE(docente->GetCodigo()->hasFocus());
}

TEST_F(TabelaFormsTest, PastedCharactersOutsideTheKeySetSaveNothing) {
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    Tecla(Qt::Key_F7);
    Tecla(Qt::Key_Insert);
    EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
    QApplication::clipboard()->setText(QStringLiteral("A'B"));
    form->GetSigla()->setFocus();
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("A'B"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Count(QStringLiteral("TiposSala")), 1);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

// The teacher's contracted hours (22, a number box of 6 characters) after a paste (or a cut) and
// F7. In "Edição" a text that is not a number is refused where it stands, as leaving the box
// refuses it: a beep for each refused character, the text from the last of them selected, the
// focus in the box; the form stays in "Edição" and the file keeps 22. In "Leitura" the box takes
// no paste and no cut, and "Ed" then F7 writes 22 again.
TEST_F(TabelaFormsTest, ANumberBoxRefusesAPastedTextAtTheSaveAndTakesNoneReadOnly) {
    const QString guardado = FMEdit::TextoDecimal(22.0, 1);
    const struct {
        const char* nome;
        bool leitura;
        Qt::Key tecla;
        const char* colado;
        QString texto;
        QString selecionado;
        int beeps;
    } casos[] = {
        {"letras", false, Qt::Key_V, "antoni", QStringLiteral("antoni"), QStringLiteral("i"), 6},
        {"misturado", false, Qt::Key_V, "12a4", QStringLiteral("12a4"), QStringLiteral("a4"), 1},
        {"longo, cortado", false, Qt::Key_V, "12a45678", QStringLiteral("12a456"), QStringLiteral("a456"), 1},
        {"colado em Leitura", true, Qt::Key_V, "antoni", guardado, QString(), 0},
        {"cortado em Leitura", true, Qt::Key_X, "", guardado, QString(), 0},
    };
    auto* form = AbreForm<CDocView>(QStringLiteral("Docente"), 32803);
    FMEdit* horas = form->GetHoras();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QVariant antes =
            Scalar(QStringLiteral("SELECT Numero_Horas_Contratadas FROM Docentes WHERE Numero=1"));
        EXPECT_TRUE(form->IsReadOnly());
        if (!caso.leitura)
            Tecla(Qt::Key_F7);
        QApplication::clipboard()->setText(QString::fromLatin1(caso.colado));
        horas->setFocus();
        horas->selectAll();
        Tecla(caso.tecla, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(horas->text(), caso.texto);
        const int beeps = recorder->beeps;
        if (caso.leitura)
            Tecla(Qt::Key_F7);
        Tecla(Qt::Key_F7);
        QApplication::processEvents();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Numero_Horas_Contratadas FROM Docentes WHERE Numero=1")),
                  antes);
        EXPECT_DOUBLE_EQ(antes.toDouble(), 22.0);
        EXPECT_EQ(recorder->beeps - beeps, caso.beeps);
        EXPECT_EQ(form->IsReadOnly(), caso.leitura);
        if (form->IsReadOnly())
            continue;
        EXPECT_TRUE(horas->hasFocus());
        EXPECT_EQ(horas->selectedText(), caso.selecionado);
        SaveScreen(frame, QStringLiteral("numero_colado_recusado_") + QString::number(caso.beeps));
        Tecla(Qt::Key_Escape);
        Tecla(Qt::Key_F7);
    }
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(TabelaFormsTest, ChangeThenF11UpdatesAndMovesAndCloseInEditModeWrites) {
    Linha("TiposSala", "Sigla Descricao", {"P", "Pavilhão"});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    EXPECT_EQ(Contador(), QStringLiteral("1 de 2 [ Tipo de Sala ]"));
    // Ins and Ctrl+Del in read mode are off.
    EXPECT_EQ(form->IsCommandEnabled(32840), std::optional<bool>(false));
    Tecla(Qt::Key_F7);
    form->GetDescricao()->setText(QStringLiteral("Normalíssima"));
    Tecla(Qt::Key_F11);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descricao FROM TiposSala WHERE Sigla='N'")).toString(),
              QStringLiteral("Normalíssima"));
    EXPECT_EQ(Contador(), QStringLiteral("2 de 2 [ Tipo de Sala ]"));
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("P"));
    // Ins then Esc drops the new record.
    Tecla(Qt::Key_Insert);
    EXPECT_TRUE(form->GetSigla()->text().isEmpty());
    QTest::keyClicks(form->GetSigla(), QStringLiteral("X"));
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("P"));
    form->GetDescricao()->setText(QStringLiteral("Ginásio"));
    // Ctrl+F4 closes: the record is written, the flag cleared, the main window told.
    Tecla(Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descricao FROM TiposSala WHERE Sigla='P'")).toString(),
              QStringLiteral("Ginásio"));
    EXPECT_EQ(Count(QStringLiteral("TiposSala")), 2);
    EXPECT_FALSE(main.IsOpenFlag(32800));
    EXPECT_EQ(main.fechadas.size(), 1u);
}

TEST_F(TabelaFormsTest, CloseInReadModeWritesNothing) {
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    form->GetDescricao()->setText(QStringLiteral("Outra"));
    frame->close();
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descricao FROM TiposSala WHERE Sigla='N'")).toString(),
              QStringLiteral("Normal"));
    EXPECT_EQ(main.fechadas.size(), 1u);
    EXPECT_FALSE(main.IsOpenFlag(32800));
}

// F9 on the room form, Tab from "Inicial:" and the sigla typed there, Enter: the form shows
// that room: the condition goes where the user typed it.
TEST_F(TabelaFormsTest, F9TabThenTheTypedSiglaIsWhatIsSearched) {
    auto* form = AbreForm<CSalaView>(QStringLiteral("Sala"), 32801);
    ASSERT_EQ(form->GetSigla()->text(), QStringLiteral("S1"));
    CDialogRunner::SetRunner([](QDialog& dlg) {
        auto* picker = qobject_cast<TDlgSelec*>(&dlg);
        if (!picker)
            return int(QDialog::Rejected);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        picker->GetInicial()->setFocus();
        QTest::keyClick(dlg.focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(dlg.focusWidget(), QStringLiteral("S2"));
        QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
        return dlg.result();
    });
    Tecla(Qt::Key_F9);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("S2"));
    EXPECT_EQ(Contador(), QStringLiteral("2 de 2 [ Sala ]"));
}

TEST_F(TabelaFormsTest, F9FindsBySiglaOrNumberAndF8OpensOneListPerPick) {
    Linha("TiposSala", "Sigla Descricao", {"P", "Pavilhão"});
    Linha("TiposSala", "Sigla Descricao", {"L", "Laboratório"});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CTipoSalaView>(QStringLiteral("Tipo de Sala"), 32800);
    // The store keeps the room types by sigla: L, N, P.
    Responde([](TDlgSelec& d) { Texto(d, 1003, QStringLiteral("p")); });
    Tecla(Qt::Key_F9);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("P"));
    Responde([](TDlgSelec& d) { d.GetInicial()->setText(QStringLiteral("1")); });
    Tecla(Qt::Key_F9);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("L"));
    // Nothing found, or Cancel: the record stays.
    Responde([](TDlgSelec& d) { d.GetInicial()->setText(QStringLiteral("9")); });
    Tecla(Qt::Key_F9);
    EXPECT_EQ(Contador(), QStringLiteral("1 de 3 [ Tipo de Sala ]"));
    Responde([](TDlgSelec& d) { Texto(d, 1003, QStringLiteral("N")); }, false);
    Tecla(Qt::Key_F9);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("L"));
    EXPECT_EQ(pickers, (std::vector<bool>{false, false, false, false}));

    // Two lists: one export item in the table menu; each list a child window with its range.
    Responde([](TDlgSelec& d) {
        d.GetInicial()->setText(QStringLiteral("1"));
        d.GetFinal()->setText(QStringLiteral("2"));
    });
    for (int i = 0; i < 2; ++i) {
        frame->setFocus();
        QTest::keyClick(frame, Qt::Key_F8);
    }
    EXPECT_EQ(std::count(main.menus[130].begin(), main.menus[130].end(), 32935), 1);
    auto* lista = qobject_cast<COrvoTabListFrm*>(main.ActiveChildFrame());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Lista - Tipos Sala"));
    EXPECT_EQ(lista->GetOwnerForm(), form);
    EXPECT_EQ(lista->GetCondicao(1), QStringLiteral("1"));
    auto* view = qobject_cast<COrvoListaView*>(lista->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTabela().NumLinhasExibidas(), 2);
    SaveScreen(lista, QStringLiteral("TipoSala_Lista"));
    // Ctrl+F4 and the close box both tell the main window.
    const size_t antes = main.fechadas.size();
    QTest::keyClick(lista, Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    COrvoTabListFrm* outra = nullptr;
    for (QMdiSubWindow* w : main.mdi->subWindowList())
        if (auto* l = qobject_cast<COrvoTabListFrm*>(w))
            outra = l;
    ASSERT_NE(outra, nullptr);
    outra->close();
    QApplication::processEvents();
    EXPECT_EQ(main.fechadas.size(), antes + 2);
}

// Every table form opens read-only on its first record and edits after F7; each is pictured in
// both modes.
TEST_F(TabelaFormsTest, EachFormInBothModes) {
    Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {1, "CT", "Ciências", "C1"});
    Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Grupo 1"});
    Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, "7A", 7});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    struct Forma {
        const char* nome;
        std::function<COrvoFormView*(FakeFramePrincipal*)> cria;
        const char* contador;
    };
    const std::vector<Forma> formas = {
        {"TipoSala", [](FakeFramePrincipal* m) { return new CTipoSalaView(m); }, "1 de 1 [ Tipo de Sala ]"},
        {"Categ", [](FakeFramePrincipal* m) { return new CCategView(m); }, "1 de 1 [ Categoria ]"},
        {"Curso", [](FakeFramePrincipal* m) { return new CCursoView(m); }, "1 de 1 [ Cursos ]"},
        {"GrupoDoc", [](FakeFramePrincipal* m) { return new CGrupoDocView(m); },
         "1 de 1 [ Grupo de Docentes ]"},
        {"Sala", [](FakeFramePrincipal* m) { return new CSalaView(m); }, "1 de 2 [ Sala ]"},
        {"Turma", [](FakeFramePrincipal* m) { return new CTurmaView(m); }, "1 de 1 [ Turma ]"},
        {"Docente", [](FakeFramePrincipal* m) { return new CDocView(m); }, "1 de 2 [ Docente ]"},
    };
    for (const Forma& f : formas) {
        SCOPED_TRACE(f.nome);
        COrvoFormView* form = f.cria(&main);
        frame = new COrvoTabFrame(&main);
        COrvoFormView::Abre(&main, frame, form, CFramePrincipal::ModoTabela, QString::fromLatin1(f.nome), 1);
        QApplication::processEvents();
        EXPECT_EQ(Contador(), QString::fromLatin1(f.contador));
        EXPECT_EQ(form->GetEstado(), RecordFormController::Mostrado);
        SaveScreen(frame, QString::fromLatin1(f.nome) + QStringLiteral("_Leitura"));
        Tecla(Qt::Key_F7);
        EXPECT_EQ(Modo(), QStringLiteral("Edição"));
        SaveScreen(frame, QString::fromLatin1(f.nome) + QStringLiteral("_Edicao"));
        Tecla(Qt::Key_F7);
        frame->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    // Nothing changed by F7 twice on each.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AnoCurso FROM PlanoCursos WHERE SiglaTurma='7A'")).toInt(), 7);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CodigoXml FROM Cursos")).toString(), QStringLiteral("C1"));
}

// An empty capacity reaches the store as 0, which it refuses (a room holds someone); the typed
// capacity takes digits only, four of them.
TEST_F(TabelaFormsTest, RoomCapacityAndInsert) {
    auto* form = AbreForm<CSalaView>(QStringLiteral("Sala"), 32801);
    Tecla(Qt::Key_F7);
    Tecla(Qt::Key_Insert);
    for (QLineEdit* e :
         {static_cast<QLineEdit*>(form->GetSigla()), static_cast<QLineEdit*>(form->GetCapacidade()),
          static_cast<QLineEdit*>(form->GetCodigo())})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(form->GetTipo()->currentIndex(), -1);
    EXPECT_TRUE(form->GetEpocaFim()->currentText().isEmpty());
    QTest::keyClicks(form->GetSigla(), QStringLiteral("S3"));
    form->GetTipo()->setCurrentIndex(0);
    form->GetCodigo()->setText(QStringLiteral("C3"));
    form->GetEpocaFim()->setEditText(QStringLiteral("T9"));
    form->SaveRecord();
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Valor impossivel.  <Capacidade>")});
    EXPECT_EQ(Count(QStringLiteral("Salas"), QStringLiteral("Sigla='S3'")), 0);
    // The refused room stays as typed, new, until it is corrected or dropped with Esc.
    EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("S3"));
    Tecla(Qt::Key_Escape);

    Tecla(Qt::Key_Insert);
    QTest::keyClicks(form->GetSigla(), QStringLiteral("S4"));
    form->GetTipo()->setCurrentIndex(0);
    form->GetCodigo()->setText(QStringLiteral("C4"));
    form->GetEpocaFim()->setEditText(QStringLiteral("T9"));
    form->GetCapacidade()->setFocus();
    QTest::keyClicks(form->GetCapacidade(), QStringLiteral("1x2345"));
    EXPECT_EQ(form->GetCapacidade()->text(), QStringLiteral("1234"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Capacidade FROM Salas WHERE Sigla='S4'")).toInt(), 1234);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tipo FROM Salas WHERE Sigla='S4'")).toString(),
              QStringLiteral("N"));
    // A last term that names no term stores none.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(Epoca_Fim, 0) FROM Salas WHERE Sigla='S4'")).toInt(), 0);
}

// F7 on a room another program has deleted since the form read it: the box says the record is
// gone, nothing is written, and the form stays in edit mode on what was typed instead of showing
// it saved.
TEST_F(TabelaFormsTest, F7OnARoomAnotherProgramDeletedSaysItIsGone) {
    auto* form = AbreForm<CSalaView>(QStringLiteral("Sala"), 32801);
    ASSERT_EQ(form->GetSigla()->text(), QStringLiteral("S1"));
    Tecla(Qt::Key_F7);
    Exec("DELETE FROM Salas WHERE Sigla='S1'");
    form->GetCapacidade()->setText(QStringLiteral("35"));
    Tecla(Qt::Key_F7);
    SaveScreen(frame, QStringLiteral("Sala_RegistoApagado"));
    EXPECT_EQ(Caixas(), QStringList{QStringLiteral("Impossivel Alterar. Registo não existe.")});
    EXPECT_EQ(Count(QStringLiteral("Salas")), 1);
    EXPECT_EQ(Modo(), QStringLiteral("Edição"));
    EXPECT_EQ(form->GetCapacidade()->text(), QStringLiteral("35"));
    // Esc drops the change: the room as read, which F7 leaves without writing.
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(form->GetCapacidade()->text(), QStringLiteral("30"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Modo(), QStringLiteral("Leitura"));
    EXPECT_EQ(Caixas().size(), 1);
    EXPECT_EQ(Count(QStringLiteral("Salas")), 1);
}

// Numbers stored beyond what a box lets the user type (a capacity of 1200, a course year of 120,
// from an import or an older file) stay as they are when another field of the record is changed;
// the capacity takes what the room form allows, four digits with no ceiling of its own.
TEST_F(TabelaFormsTest, AStoredNumberStaysUnlessItsBoxIsChangedAndTheCapacityTakesFourDigits) {
    Linha("Cursos", "Codigo Sigla Designacao", {1, "CT", "Ciências"});
    Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, "7A", 120});
    Exec("UPDATE Salas SET Capacidade=1200 WHERE Sigla='S1'");
    tabHora = Abre();
    main.tabHora = tabHora.get();
    const QString capacidade = QStringLiteral("SELECT Capacidade FROM Salas WHERE Sigla='S1'");
    const QString ano = QStringLiteral("SELECT AnoCurso FROM PlanoCursos WHERE SiglaTurma='7A'");
    struct Caso {
        const char* nome;
        std::function<COrvoFormView*()> abre;
        // The change typed into the record shown, in edit mode.
        std::function<void(COrvoFormView*)> altera;
        QString consulta;
        int guardado;
    };
    const auto escreve = [](QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    };
    const Caso casos[] = {
        {"capacidade guardada, código alterado",
         [&] { return AbreForm<CSalaView>(QStringLiteral("Sala"), 32801); },
         [&](COrvoFormView* f) { escreve(static_cast<CSalaView*>(f)->GetCodigo(), QStringLiteral("C1")); },
         capacidade, 1200},
        {"capacidade escrita", [&] { return AbreForm<CSalaView>(QStringLiteral("Sala"), 32801); },
         [&](COrvoFormView* f) {
             escreve(static_cast<CSalaView*>(f)->GetCapacidade(), QStringLiteral("1500"));
         },
         capacidade, 1500},
        {"ano guardado, título alterado",
         [&] { return AbreForm<CTurmaView>(QStringLiteral("Turma"), 32805); },
         [&](COrvoFormView* f) {
             escreve(static_cast<CTurmaView*>(f)->GetTitulo(), QStringLiteral("Setimo"));
         },
         ano, 120},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        COrvoFormView* form = c.abre();
        Tecla(Qt::Key_F7);
        c.altera(form);
        Tecla(Qt::Key_F7);
        EXPECT_EQ(Scalar(c.consulta).toInt(), c.guardado);
        EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('|')).toStdString();
        frame->close();
        QApplication::processEvents();
    }
}

// Two filtered boxes of one record each hold a character outside their set (an accented code from
// an import or an older file). A click from the first into the second: the first beeps, shows its
// character selected and takes the focus back, once; the second, which loses it to that and not to
// the user, leaves it there. Counted from the boxes' focus events, after the events have run out.
TEST_F(TabelaFormsTest, TwoFilteredBoxesWithRefusedCharactersPassTheFocusOnceInEveryForm) {
    Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {1, "AÇ", "Ciências", "Cód1"});
    Exec("UPDATE Salas SET Sigla='0ção', Codigo='cóð' WHERE Sigla='S1'");
    Exec("UPDATE Disciplinas SET Sigla='MÁT', Codigo='çx' WHERE Sigla='MAT'");
    Exec("UPDATE Docentes SET Codigo='Aç', Email='ç@x.pt' WHERE Numero=1");
    tabHora = Abre();
    main.tabHora = tabHora.get();
    struct Caso {
        const char* nome;
        std::function<COrvoFormView*()> abre;
        const char* primeiro;
        const char* segundo;
        // From the last refused character of the first box to its end, and one beep for each.
        QString selecionado;
        int beeps;
    };
    const Caso casos[] = {
        {"Sala", [&] { return AbreForm<CSalaView>(QStringLiteral("Sala"), 32801); }, "1001", "1003",
         QStringLiteral("ão"), 2},
        {"Curso", [&] { return AbreForm<CCursoView>(QStringLiteral("Curso"), 33105); }, "1001", "1003",
         QStringLiteral("Ç"), 1},
        {"Disciplina", [&] { return AbreForm<CDisciplinaExView>(QStringLiteral("Disciplina"), 32804); },
         "1001", "1003", QStringLiteral("ÁT"), 1},
        {"Docente", [&] { return AbreForm<CDocView>(QStringLiteral("Docente"), 32803); }, "1001", "1010",
         QStringLiteral("ç"), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        COrvoFormView* form = c.abre();
        auto* primeiro = form->findChild<FMEdit*>(QString::fromLatin1(c.primeiro));
        auto* segundo = form->findChild<FMEdit*>(QString::fromLatin1(c.segundo));
        ASSERT_TRUE(primeiro && segundo);
        ASSERT_FALSE(primeiro->IsValid());
        ASSERT_FALSE(segundo->IsValid());
        Tecla(Qt::Key_F7);
        primeiro->setFocus();
        QApplication::processEvents();
        const int beeps = recorder->beeps;
        CContaFoco conta{primeiro, segundo};
        QTest::mouseClick(segundo, Qt::LeftButton);
        CContaFoco::Assenta();
        EXPECT_EQ(conta.GetEntradas(), 2);
        EXPECT_TRUE(primeiro->hasFocus());
        EXPECT_EQ(primeiro->selectedText(), c.selecionado);
        EXPECT_EQ(recorder->beeps - beeps, c.beeps);
        SaveScreen(frame, QStringLiteral("duas_recusas_") + QString::fromLatin1(c.nome));
        Tecla(Qt::Key_Escape);
        frame->close();
        QApplication::processEvents();
    }
}

TEST_F(TabelaFormsTest, ClassCourseByPrefixAndNoPlanNoCourse) {
    Linha("Cursos", "Codigo Sigla Designacao", {2, "LH", "Línguas"});
    Linha("Cursos", "Codigo Sigla Designacao", {1, "CT", "Ciências"});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CTurmaView>(QStringLiteral("Turma"), 32805);
    ASSERT_EQ(form->GetCurso()->count(), 2);
    EXPECT_EQ(form->GetCurso()->itemText(0), QStringLiteral("CT"));
    // No course plan: no course, no year.
    EXPECT_TRUE(form->GetCurso()->currentText().isEmpty());
    EXPECT_TRUE(form->GetAno()->text().isEmpty());
    Tecla(Qt::Key_F7);
    form->GetCurso()->setFocus();
    QTest::keyClicks(form->GetCurso(), QStringLiteral("c"));
    form->GetAno()->setText(QStringLiteral("10"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT CodigoCurso FROM PlanoCursos WHERE SiglaTurma='7A' AND NumEpoca=1"))
            .toInt(),
        1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AnoCurso FROM PlanoCursos WHERE SiglaTurma='7A'")).toInt(), 10);
    EXPECT_EQ(form->GetCurso()->currentText(), QStringLiteral("CT"));
    EXPECT_EQ(form->GetAno()->text(), QStringLiteral("10"));
    // A course text that names none: no plan, whatever the year.
    Tecla(Qt::Key_F7);
    form->GetCurso()->setEditText(QStringLiteral("X"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Count(QStringLiteral("PlanoCursos"), QStringLiteral("SiglaTurma='7A'")), 0);
}

TEST_F(TabelaFormsTest, CategoryKeepsItsHourLimits) {
    auto* form = AbreForm<CCategView>(QStringLiteral("Categoria"), 32802);
    Tecla(Qt::Key_F7);
    form->GetDescricao()->setText(QStringLiteral("Quadro"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descricao FROM Categorias WHERE Sigla='C'")).toString(),
              QStringLiteral("Quadro"));
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("SELECT Max_Horas_Dia FROM Categorias WHERE Sigla='C'")).toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("SELECT Numero_Max_Horas FROM Categorias WHERE Sigla='C'")).toDouble(), 22.0);
}

TEST_F(TabelaFormsTest, TeacherEmailCheck) {
    auto* form = AbreForm<CDocView>(QStringLiteral("Docente"), 32803);
    Tecla(Qt::Key_F7);
    struct Caso {
        const char* email;
        bool passa;
    };
    for (const Caso& c : {Caso{"", true}, Caso{"a@b.pt", true}, Caso{"a@b", false}, Caso{"a@b.museu", false},
                          Caso{"a@b.p1", false}}) {
        SCOPED_TRACE(c.email);
        recorder->errors.clear();
        form->GetNome()->setText(QStringLiteral("Ana ") + QString::fromLatin1(c.email));
        form->GetEmail()->setText(QString::fromLatin1(c.email));
        form->SaveRecord();
        const QString guardado =
            Scalar(QStringLiteral("SELECT Nome FROM Docentes WHERE Numero=1")).toString();
        EXPECT_EQ(guardado == (QStringLiteral("Ana ") + QString::fromLatin1(c.email)).trimmed(), c.passa);
        EXPECT_EQ(recorder->errors.size(), c.passa ? 0 : 1);
        if (!c.passa) {
            EXPECT_EQ(recorder->errors.value(0).trimmed(), QStringLiteral("Valor impossivel.  <Email>"));
        }
    }
}

TEST_F(TabelaFormsTest, TeacherServicesHoursAndCredits) {
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, "Direção"});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CDocView>(QStringLiteral("Docente"), 32803);
    EXPECT_FALSE(form->GetCargos()->isVisible());
    QTest::mouseClick(form->GetDetalhar(), Qt::LeftButton);
    EXPECT_TRUE(form->GetCargos()->isVisible());
    EXPECT_FALSE(form->GetDetalhar()->isEnabled());
    Tecla(Qt::Key_F7);
    // Hours take the comma, not a minus; credits take both.
    form->GetHoras()->setFocus();
    form->GetHoras()->selectAll();
    QTest::keyClicks(form->GetHoras(), QStringLiteral("-22,5"));
    EXPECT_EQ(form->GetHoras()->text(), QStringLiteral("22,5"));
    form->GetCreditos()->setFocus();
    form->GetCreditos()->selectAll();
    QTest::keyClicks(form->GetCreditos(), QStringLiteral("-1,5"));
    EXPECT_EQ(form->GetCreditos()->text(), QStringLiteral("-1,5"));
    // One service added twice: one row, the last hours.
    form->GetCargos()->setCurrentIndex(form->GetCargos()->findText(QStringLiteral("Apoio")));
    form->GetHorasServico()->setText(QStringLiteral("2"));
    form->OnAdicionar();
    form->GetHorasServico()->setText(QStringLiteral("3,5"));
    form->OnAdicionar();
    form->GetCargos()->setCurrentIndex(form->GetCargos()->findText(QStringLiteral("Direção")));
    form->GetHorasServico()->setText(QStringLiteral("1"));
    form->OnAdicionar();
    EXPECT_EQ(form->GetServicos()->topLevelItemCount(), 2);
    SaveScreen(frame, QStringLiteral("Docente_Servico"));
    // Delete on the selected row removes that service.
    form->GetServicos()->setCurrentItem(
        form->GetServicos()->findItems(QStringLiteral("Direção"), Qt::MatchExactly).value(0));
    form->GetServicos()->setFocus();
    QTest::keyClick(form->GetServicos(), Qt::Key_Delete);
    EXPECT_EQ(form->GetServicos()->topLevelItemCount(), 1);
    Tecla(Qt::Key_F7);
    QLocale::setDefault(antes);
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("SELECT Numero_Horas_Contratadas FROM Docentes WHERE Numero=1")).toDouble(),
        22.5);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT Creditos FROM Docentes WHERE Numero=1")).toDouble(), -1.5);
    EXPECT_EQ(Count(QStringLiteral("ServicoDocente"), QStringLiteral("NumDoc=1")), 1);
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("SELECT CargaHoraria FROM ServicoDocente WHERE NumDoc=1")).toDouble(), 3.5);
}

// The teacher's number boxes keep their own limits ("Nº de Horas Contratadas" 6 characters,
// "Créditos" 7) save after save: eleven nines typed give the longest value each takes, which comes
// back from the save with its decimals, longer than the box ("999999,0"); eleven nines typed over
// that give the same value again. Bruno Costa's values, stored longer than either box (from an
// import), are shown whole, and a key typed at their end leaves them as they are.
TEST_F(TabelaFormsTest, TeacherNumberBoxesKeepTheirLimitsSaveAfterSave) {
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=1234567.5, Creditos=12345678.25 WHERE Numero=2");
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CDocView>(QStringLiteral("Docente"), 32803);
    const struct {
        const char* nome;
        FMEdit* caixa;
        const char* consulta;
        QString mostrado;
        double guardado;
        QString mostradoLongo;
        double guardadoLongo;
    } caixas[] = {
        {"horas", form->GetHoras(), "SELECT Numero_Horas_Contratadas FROM Docentes WHERE Numero=%1",
         QStringLiteral("999999,0"), 999999.0, QStringLiteral("1234567,5"), 1234567.5},
        {"créditos", form->GetCreditos(), "SELECT Creditos FROM Docentes WHERE Numero=%1",
         QStringLiteral("9999999,00"), 9999999.0, QStringLiteral("12345678,25"), 12345678.25},
    };
    const auto guardado = [&](const char* consulta, int docente) {
        return Scalar(QString::fromLatin1(consulta).arg(docente)).toDouble();
    };
    for (int gravacao = 1; gravacao <= 2; ++gravacao) {
        SCOPED_TRACE(gravacao);
        Tecla(Qt::Key_F7);
        for (const auto& c : caixas) {
            c.caixa->setFocus();
            c.caixa->selectAll();
            QTest::keyClicks(c.caixa, QStringLiteral("99999999999"));
        }
        Tecla(Qt::Key_F7);
        for (const auto& c : caixas) {
            SCOPED_TRACE(c.nome);
            EXPECT_DOUBLE_EQ(guardado(c.consulta, 1), c.guardado);
            EXPECT_EQ(c.caixa->text(), c.mostrado);
        }
    }
    SaveScreen(frame, QStringLiteral("Docente_numeros_gravados"));

    Tecla(Qt::Key_F11);
    ASSERT_EQ(form->GetCodigo()->text(), QStringLiteral("BC"));
    Tecla(Qt::Key_F7);
    for (const auto& c : caixas) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.caixa->text(), c.mostradoLongo);
        EXPECT_GE(c.caixa->width(), c.caixa->fontMetrics().horizontalAdvance(c.mostradoLongo));
        c.caixa->setFocus();
        c.caixa->end(false);
        QTest::keyClicks(c.caixa, QStringLiteral("9"));
        EXPECT_EQ(c.caixa->text(), c.mostradoLongo);
    }
    SaveScreen(frame, QStringLiteral("Docente_numeros_longos"));
    Tecla(Qt::Key_F7);
    QLocale::setDefault(antes);
    for (const auto& c : caixas)
        EXPECT_DOUBLE_EQ(guardado(c.consulta, 2), c.guardadoLongo) << c.nome;
    EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('|')).toStdString();
}

namespace {

// A form whose constructor makes a control and sends it a key, as building controls does, and
// counts the events its filter sees before the constructor has ended.
class FormProva : public COrvoFormView {
public:
    explicit FormProva(CFramePrincipal* mainFrame) : COrvoFormView(mainFrame) {
        m_pCampo = new QLineEdit(this);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(m_pCampo, &tecla);
        m_bConstruido = true;
    }
    QLineEdit* GetCampo() const { return m_pCampo; }
    int filtradosNaConstrucao = 0;
    int filtrados = 0;

protected:
    bool ShowFields() override { return false; }
    bool InsertFields() override { return true; }
    bool UpdateFields() override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A subclass's filter reads its controls: none of them exists yet while it is built.
        if (watched == m_pCampo && event->type() == QEvent::KeyPress)
            ++(m_bConstruido ? filtrados : filtradosNaConstrucao);
        return COrvoFormView::eventFilter(watched, event);
    }

private:
    QLineEdit* m_pCampo = nullptr;
    bool m_bConstruido = false;
};

} // namespace

// The application-wide filter of a form goes in once the form is built, not in the base's
// constructor, where it would run the subclass's filter over controls it has not made yet.
TEST_F(TabelaFormsTest, TheKeyFilterStartsOnceTheFormIsBuilt) {
    auto* form = AbreForm<FormProva>(QStringLiteral("Prova"), 0);
    EXPECT_EQ(form->filtradosNaConstrucao, 0);
    QTest::keyClick(form->GetCampo(), Qt::Key_B);
    EXPECT_EQ(form->filtrados, 1);
}

// A new teacher that is refused leaves the cursor on the teacher shown before: the services typed
// with the new record are written nowhere, and that teacher's stay as they were.
TEST_F(TabelaFormsTest, ARefusedNewTeacherWritesNoServices) {
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 1, 2.0});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CDocView>(QStringLiteral("Docente"), 32803);
    QTest::mouseClick(form->GetDetalhar(), Qt::LeftButton);
    Tecla(Qt::Key_F7);
    struct Caso {
        const char* nome;
        const char* codigo;
        const char* categoria;
    };
    for (const Caso& c :
         {Caso{"codigo repetido", "BC", "C"}, Caso{"sem codigo", "", "C"}, Caso{"sem categoria", "ZZ", ""}}) {
        SCOPED_TRACE(c.nome);
        recorder->errors.clear();
        NovoDocente(form, c.codigo, c.categoria);
        form->SaveRecord();
        EXPECT_EQ(Count(QStringLiteral("Docentes")), 2);
        EXPECT_EQ(Count(QStringLiteral("ServicoDocente")), 1);
        EXPECT_DOUBLE_EQ(
            Scalar(QStringLiteral("SELECT CargaHoraria FROM ServicoDocente WHERE NumDoc=1")).toDouble(), 2.0);
        Tecla(Qt::Key_Escape);
    }
}

namespace {

// The day of a date as the terms store it.
int DiaOle(const QDate& d) {
    return static_cast<int>(QDate(1899, 12, 30).daysTo(d));
}

// The week list: each row's number and start date.
QStringList Linhas(const CEpocaView* form) {
    QStringList linhas;
    for (int i = 0; i < form->GetSemanas()->GetItemCount(); ++i)
        linhas << form->GetSemanas()->GetCellText(i, 0) + QLatin1Char(' ') +
                      form->GetSemanas()->GetCellText(i, 1);
    return linhas;
}

QStringList NomesSemanas(const CEpocaView* form) {
    QStringList nomes;
    for (const CSubEpoca* s : form->GetSubEpocas())
        nomes << s->GetNome();
    return nomes;
}

} // namespace

// The calendar of term T1 (from 01/09/2025): weeks start on the calendar's start and every 7
// days after while they start before its end; a calendar that starts before the term is refused.
TEST_F(TabelaFormsTest, TermCalendarWeeks) {
    Exec("UPDATE Epocas SET Data_Inicio=? WHERE NumEpoca=1", {DiaOle(QDate(2025, 9, 1))});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CEpocaView>(QStringLiteral("Época"), 32799);
    EXPECT_EQ(Contador(), QStringLiteral("1 de 1 [ Época ]"));
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("T1"));
    EXPECT_EQ(form->GetDia()->text() + form->GetMes()->text() + form->GetAno()->text(),
              QStringLiteral("192025"));
    EXPECT_EQ(form->GetEstadoEpoca()->text(), QStringLiteral("Época não Consolidada."));
    EXPECT_FALSE(form->GetInicio()->isVisible());
    EXPECT_TRUE(form->GetDetalhar()->isEnabled());
    SaveScreen(frame, QStringLiteral("Epoca_Leitura"));
    form->GetDetalhar()->click();
    EXPECT_TRUE(form->GetSemanas()->isVisible());
    EXPECT_FALSE(form->GetGerar()->isEnabled());
    Tecla(Qt::Key_F7);
    ASSERT_TRUE(form->GetGerar()->isEnabled());

    const QDate inicio(2025, 9, 1);
    struct Caso {
        QDate fim;
        QStringList linhas;
    };
    const Caso casos[] = {
        {QDate(2025, 9, 8), {"1 01/09/2025"}},
        {QDate(2025, 9, 9), {"1 01/09/2025", "2 08/09/2025"}},
        {inicio, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fim.toString().toStdString());
        form->GetInicio()->setDate(inicio);
        form->GetFim()->setDate(c.fim);
        form->GetGerar()->click();
        EXPECT_EQ(Linhas(form), c.linhas);
    }
    EXPECT_EQ(NomesSemanas(form), QStringList());
    form->GetFim()->setDate(QDate(2025, 9, 9));
    form->GetGerar()->click();
    EXPECT_EQ(NomesSemanas(form), QStringList({"Semana_01", "Semana_02"}));
    SaveScreen(frame, QStringLiteral("Epoca_Edicao"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();

    form->GetInicio()->setDate(QDate(2025, 8, 31));
    form->GetGerar()->click();
    EXPECT_EQ(Mensagens(QStringLiteral(
                  "A data de inicio das semanas de calendário tem que ser posterior à data da época base !")),
              1);
    EXPECT_TRUE(Linhas(form).isEmpty());
}

// Deleting the second of three weeks numbers the others again; the record writes them as weeks
// of the term, and the form shows them on reopening.
TEST_F(TabelaFormsTest, TermWeekDeletedAndCalendarSaved) {
    Exec("UPDATE Epocas SET Data_Inicio=? WHERE NumEpoca=1", {DiaOle(QDate(2025, 9, 1))});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CEpocaView>(QStringLiteral("Época"), 32799);
    form->GetDetalhar()->click();
    Tecla(Qt::Key_F7);
    form->GetInicio()->setDate(QDate(2025, 9, 1));
    form->GetFim()->setDate(QDate(2025, 9, 16));
    form->GetGerar()->click();
    ASSERT_EQ(Linhas(form).size(), 3);
    form->GetSemanas()->SelectRow(1);
    form->GetSemanas()->setFocus();
    QTest::keyClick(form->GetSemanas(), Qt::Key_Delete);
    EXPECT_EQ(Linhas(form), QStringList({"1 01/09/2025", "2 15/09/2025"}));
    EXPECT_EQ(NomesSemanas(form), QStringList({"Semana_01", "Semana_02"}));
    Tecla(Qt::Key_F7);
    // The list goes off in read mode; the focus stays in the form, so its keys still work.
    EXPECT_TRUE(form->GetSigla()->hasFocus());
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("IDPai=1")), 2);
    EXPECT_EQ(Count(QStringLiteral("Epocas"),
                    QStringLiteral("IDPai=1 AND Sigla='Semana_02' AND "
                                   "CAST(Data_Inicio AS INTEGER)=?"),
                    {DiaOle(QDate(2025, 9, 15))}),
              1);
    ASSERT_EQ(tabHora->GetEpoca(1)->GetSemanas().size(), 2u);
    frame->close();
    QApplication::processEvents();

    form = AbreForm<CEpocaView>(QStringLiteral("Época"), 32799);
    EXPECT_EQ(NomesSemanas(form), QStringList({"Semana_01", "Semana_02"}));
    // Generating again on the stored term drops the stored weeks at once, from the database and
    // from the term in memory.
    form->GetDetalhar()->click();
    Tecla(Qt::Key_F7);
    form->GetInicio()->setDate(QDate(2025, 9, 8));
    form->GetFim()->setDate(QDate(2025, 9, 9));
    form->GetGerar()->click();
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("IDPai=1")), 0);
    EXPECT_TRUE(tabHora->GetEpoca(1)->GetSemanas().empty());
    EXPECT_EQ(Linhas(form), QStringList({"1 08/09/2025"}));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(Linhas(form).isEmpty());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

// Two-digit years: saved as 2000 + year up to 50 and 1900 + year from 51; the calendar generator
// reads every two-digit year as 2000 + year. A new term gets no calendar of its own until saved.
TEST_F(TabelaFormsTest, TermTwoDigitYears) {
    auto* form = AbreForm<CEpocaView>(QStringLiteral("Época"), 32799);
    Tecla(Qt::Key_F7);
    const struct {
        const char* sigla;
        const char* ano;
        QDate gravada;
    } casos[] = {{"T25", "25", QDate(2025, 9, 1)}, {"T75", "75", QDate(1975, 9, 1)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sigla);
        Tecla(Qt::Key_Insert);
        ASSERT_EQ(form->GetEstado(), RecordFormController::Novo);
        QTest::keyClicks(form->GetSigla(), QString::fromLatin1(c.sigla));
        form->GetDia()->setText(QStringLiteral("1"));
        form->GetMes()->setText(QStringLiteral("9"));
        form->GetAno()->setText(QString::fromLatin1(c.ano));
        Tecla(Qt::Key_F11);
        EXPECT_EQ(Count(QStringLiteral("Epocas"),
                        QStringLiteral("Sigla=? AND IDPai=0 AND CAST(Data_Inicio AS "
                                       "INTEGER)=?"),
                        {QString::fromLatin1(c.sigla), DiaOle(c.gravada)}),
                  1);
    }
    // The generator takes 75 as 2075: a calendar from 2074 starts before the term.
    Tecla(Qt::Key_Insert);
    form->GetAno()->setText(QStringLiteral("75"));
    form->GetDia()->setText(QStringLiteral("1"));
    form->GetMes()->setText(QStringLiteral("9"));
    form->GetDetalhar()->click();
    form->GetInicio()->setDate(QDate(2074, 9, 1));
    form->GetFim()->setDate(QDate(2074, 9, 30));
    form->GetGerar()->click();
    EXPECT_EQ(Mensagens(QStringLiteral("posterior à data da época base")), 1);
    form->GetInicio()->setDate(QDate(2075, 9, 1));
    form->GetFim()->setDate(QDate(2075, 9, 8));
    form->GetGerar()->click();
    EXPECT_EQ(Linhas(form), QStringList({"1 01/09/2075"}));
    // A new term: nothing stored is deleted.
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 3);
    Tecla(Qt::Key_Escape);
}

// A consolidated term is shown in read mode, its status in red, and "&Editar" is off; moving onto
// it in edit mode leaves edit mode.
TEST_F(TabelaFormsTest, ConsolidatedTermIsReadOnly) {
    Epoca(2, QStringLiteral("T2"), QDate(2025, 9, 1), 0, 5, 6);
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=2");
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CEpocaView>(QStringLiteral("Época"), 32799);
    EXPECT_EQ(form->IsCommandEnabled(ID_EDITAR), std::optional<bool>(true));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Modo(), QStringLiteral("Edição"));
    Tecla(Qt::Key_F11);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("T2"));
    EXPECT_EQ(form->GetEstadoEpoca()->text(), QStringLiteral("Época Consolidada."));
    EXPECT_EQ(form->GetEstadoEpoca()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(Modo(), QStringLiteral("Leitura"));
    EXPECT_TRUE(form->GetSigla()->isReadOnly());
    EXPECT_EQ(form->IsCommandEnabled(ID_EDITAR), std::optional<bool>(false));
    SaveScreen(frame, QStringLiteral("Epoca_Consolidada"));
    Tecla(Qt::Key_F10);
    EXPECT_NE(form->GetEstadoEpoca()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(form->IsCommandEnabled(ID_EDITAR), std::optional<bool>(true));
}

// A term of more than a week has no calendar: the panel collapses and its button is off.
TEST_F(TabelaFormsTest, TermOfTenDaysHasNoCalendar) {
    Exec("UPDATE Epocas SET Numero_Dias=10 WHERE NumEpoca=1");
    for (int d = 6; d <= 10; ++d)
        Linha("Dias", "NumEpoca NumDia NomeDia", {1, d, QStringLiteral("D%1").arg(d)});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CEpocaView>(QStringLiteral("Época"), 32799);
    EXPECT_FALSE(form->GetDetalhar()->isEnabled());
    EXPECT_FALSE(form->GetSemanas()->isVisible());
}

// F9 finds a term by its sigla or its start date; F8 lists the terms.
TEST_F(TabelaFormsTest, TermSearchAndList) {
    Epoca(2, QStringLiteral("T2"), QDate(2025, 9, 1), 0, 5, 6);
    tabHora = Abre();
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CEpocaView>(QStringLiteral("Época"), 32799);
    Responde([](TDlgSelec& d) { Texto(d, 1003, QStringLiteral("t2")); });
    Tecla(Qt::Key_F9);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("T2"));
    Responde([](TDlgSelec& d) { Texto(d, 1004, QStringLiteral("16/09/2024")); });
    Tecla(Qt::Key_F9);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("T1"));
    Responde([](TDlgSelec&) {});
    frame->setFocus();
    QTest::keyClick(frame, Qt::Key_F8);
    auto* lista = qobject_cast<COrvoTabListFrm*>(main.ActiveChildFrame());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Lista - Épocas"));
    auto* view = qobject_cast<COrvoListaView*>(lista->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTabela().NumLinhasExibidas(), 2);
}

// While a calendar week is the open term, no term is deleted here and, in edit mode, only the
// sigla may change.
TEST_F(TabelaFormsTest, AWeekOpenAsTheTermLeavesOnlyTheSigla) {
    Epoca(2, QStringLiteral("Semana_01"), QDate(2024, 9, 16), 1, 5, 6);
    Exec("UPDATE Definicoes SET EpocaInicio=?", {2});
    tabHora = Abre();
    ASSERT_TRUE(tabHora->GetEpoca() && tabHora->GetEpoca()->IsSemana());
    main.tabHora = tabHora.get();
    auto* form = AbreForm<CEpocaView>(QStringLiteral("Época"), 32799);
    EXPECT_EQ(NomesSemanas(form), QStringList({"Semana_01"}));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(form->IsCommandEnabled(32836), std::optional<bool>(false));
    EXPECT_FALSE(form->GetSigla()->isReadOnly());
    EXPECT_TRUE(form->GetDia()->isReadOnly());
    EXPECT_FALSE(form->GetGerar()->isEnabled());
}

// A new teacher that the store refuses (a code another teacher has, or no category) stays on
// screen as typed, new, with the services typed for him, whatever command follows: F9 (no
// search opens), F7, F11, Ctrl+F10, Ins, closing the form or ending the program. Nothing is
// written, for him or for the teacher the cursor is on (his services included), until the user
// corrects the record or drops it with Esc.
TEST_F(TabelaFormsTest, ARefusedNewTeacherStaysTypedAndNoCommandWritesAnything) {
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, "Direção"});
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 3, "Biblioteca"});
    for (int chave : {1, 2, 3})
        Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, chave, 1.5 * chave});
    tabHora = Abre();
    main.tabHora = tabHora.get();
    struct Recusa {
        const char* nome;
        const char* codigo;
        const char* categoria;
        const char* texto;
    };
    struct Comando {
        const char* nome;
        std::function<void(CDocView*)> prime;
    };
    const Recusa recusas[] = {{"code of another teacher", "BC", "C", "Impossivel inserir: "},
                              {"no category", "ZZ", "", "Categoria: <Código Categoria>"}};
    const std::vector<Comando> comandos = {
        {"F9, then F7",
         [this](CDocView*) {
             Responde([](TDlgSelec&) {}, false);
             Tecla(Qt::Key_F9);
             Tecla(Qt::Key_F7);
         }},
        {"F9, then F11",
         [this](CDocView*) {
             Responde([](TDlgSelec&) {}, false);
             Tecla(Qt::Key_F9);
             Tecla(Qt::Key_F11);
         }},
        {"F9, then close",
         [this](CDocView*) {
             Responde([](TDlgSelec&) {}, false);
             Tecla(Qt::Key_F9);
             Tecla(Qt::Key_F4, Qt::ControlModifier);
         }},
        {"F7", [this](CDocView*) { Tecla(Qt::Key_F7); }},
        {"F11", [this](CDocView*) { Tecla(Qt::Key_F11); }},
        {"Ctrl+F10", [this](CDocView*) { Tecla(Qt::Key_F10, Qt::ControlModifier); }},
        {"Ins", [this](CDocView*) { Tecla(Qt::Key_Insert); }},
        {"close", [this](CDocView*) { frame->close(); }},
        {"program exit", [](CDocView* form) { EXPECT_FALSE(form->CanClose()); }},
    };
    for (const Recusa& r : recusas) {
        for (const Comando& c : comandos) {
            SCOPED_TRACE(std::string(r.nome) + ", " + c.nome);
            auto* form = AbreForm<CDocView>(QStringLiteral("Docente"), 32803);
            QTest::mouseClick(form->GetDetalhar(), Qt::LeftButton);
            Tecla(Qt::Key_F7);
            NovoDocente(form, r.codigo, r.categoria);
            const QStringList antes = Tudo(school.db.get());
            const int fechadas = static_cast<int>(main.fechadas.size());
            recorder->errors.clear();
            pickers.clear();

            c.prime(form);
            QApplication::processEvents();
            EXPECT_EQ(Tudo(school.db.get()), antes);
            EXPECT_GE(Mensagens(QString::fromUtf8(r.texto)), 1);
            EXPECT_TRUE(pickers.empty()) << "no search opens over a refused record";
            EXPECT_EQ(static_cast<int>(main.fechadas.size()), fechadas) << "the form stays open";
            EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
            EXPECT_FALSE(form->IsReadOnly());
            EXPECT_EQ(form->GetCodigo()->text(), QString::fromLatin1(r.codigo));
            EXPECT_EQ(form->GetNome()->text(), QStringLiteral("Nova Docente"));
            EXPECT_EQ(form->GetServicos()->topLevelItemCount(), 1);
            EXPECT_EQ(Contador(), QStringLiteral("1 de 2 [ Docente ]"));
            if (&r == &recusas[0] && &c == &comandos.front())
                SaveScreen(frame, QStringLiteral("Docente_Recusado"));

            // Esc drops it: the teacher the cursor is on again, as stored.
            Tecla(Qt::Key_Escape);
            EXPECT_EQ(form->GetCodigo()->text(), QStringLiteral("AS"));
            EXPECT_EQ(form->GetServicos()->topLevelItemCount(), 3);
            frame->close();
            QApplication::processEvents();
            EXPECT_EQ(Tudo(school.db.get()), antes);
        }
    }
}

// While a calendar export is held half-way, what it reads is neither freed nor changed: "Gerar
// &Calendário" and a save of week rows that deletes a week are refused as deletes are, a changed
// term or class as an update is ("Impossivel Gravar. "), each typed record kept on screen; nothing
// is written. Once the export has ended the same saves go through.
TEST_F(TabelaFormsTest, ACalendarExportHeldHalfWayKeepsTheRecordsItReads) {
    Exec("UPDATE Epocas SET Data_Inicio=? WHERE NumEpoca=1", {DiaOle(QDate(2025, 9, 1))});
    Epoca(2, QStringLiteral("Semana_01"), QDate(2025, 9, 1), 1, 5, 6);
    Epoca(3, QStringLiteral("Semana_02"), QDate(2025, 9, 8), 1, 5, 6);
    for (int semana : {2, 3})
        Atribuicao(QStringLiteral("7A"), QStringLiteral("POR"), {1, 1}, semana);
    tabHora = Abre();
    main.tabHora = tabHora.get();
    // The calendar export's own solutions, one per week, as its window loads them.
    std::vector<std::unique_ptr<CSolucaoHorario>> solucoes;
    std::vector<CSolucaoHorario*> semanas;
    QList<TemHorario*> horarios;
    CRelatorioCarga erros;
    for (int numero : {2, 3}) {
        TEpoca* semana = tabHora->GetEpoca(numero);
        ASSERT_NE(semana, nullptr);
        tabHora->CarregaDiasHoras(semana);
        auto solucao = std::make_unique<CSolucaoHorario>(tabHora.get(), semana);
        ASSERT_TRUE(solucao->CheckAtribuicoesDisciplinas(erros));
        tabHora->CarregaAulasSolucao(solucao.get(), numero);
        horarios << solucao->FindTurmaHorario(QStringLiteral("7A"));
        semanas.push_back(solucao.get());
        solucoes.push_back(std::move(solucao));
    }
    ASSERT_EQ(horarios.size(), 2);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("calendario.txt"));
    const QStringList antes = Tudo(school.db.get());
    {
        TrincoExportacao trinco;
        ASSERT_TRUE(CExportacaoHorarios::StartExportThread(tabHora.get(), horarios, caminho, 0, 2, true,
                                                           semanas, nullptr));
        trinco.EsperaChegada();

        auto* epoca = AbreForm<CEpocaView>(QStringLiteral("Época"), 32799);
        epoca->GetDetalhar()->click();
        Tecla(Qt::Key_F7);
        const QStringList semanasMostradas = Linhas(epoca);
        ASSERT_EQ(semanasMostradas.size(), 2);
        epoca->GetInicio()->setDate(QDate(2025, 9, 1));
        epoca->GetFim()->setDate(QDate(2025, 9, 20));
        epoca->GetGerar()->click();
        EXPECT_EQ(Caixas(),
                  QStringList{QStringLiteral("Impossivel Apagar.  Exportação de horários em curso.")});
        EXPECT_EQ(Linhas(epoca), semanasMostradas);
        // A week removed from the list: its save would delete it.
        recorder->errors.clear();
        epoca->GetSemanas()->SelectRow(1);
        epoca->GetSemanas()->setFocus();
        QTest::keyClick(epoca->GetSemanas(), Qt::Key_Delete);
        Tecla(Qt::Key_F7);
        EXPECT_EQ(Caixas(),
                  QStringList{QStringLiteral("Impossivel Apagar.  Exportação de horários em curso.")});
        EXPECT_FALSE(epoca->IsReadOnly());
        EXPECT_EQ(Linhas(epoca).size(), 1);
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(Linhas(epoca), semanasMostradas);
        // The term's sigla changed.
        recorder->errors.clear();
        epoca->GetSigla()->setText(QStringLiteral("T1X"));
        Tecla(Qt::Key_F7);
        EXPECT_EQ(Caixas(),
                  QStringList{QStringLiteral("Impossivel Gravar.  Exportação de horários em curso.")});
        EXPECT_FALSE(epoca->IsReadOnly());
        EXPECT_EQ(epoca->GetSigla()->text(), QStringLiteral("T1X"));
        SaveScreen(frame, QStringLiteral("Epoca_Exportacao"));
        COrvoTabFrame* janelaEpoca = frame;

        // The class's title changed, then F11.
        recorder->errors.clear();
        auto* turma = AbreForm<CTurmaView>(QStringLiteral("Turma"), 32805);
        Tecla(Qt::Key_F7);
        turma->GetTitulo()->setText(QStringLiteral("Sétimo A bis"));
        Tecla(Qt::Key_F11);
        EXPECT_EQ(Caixas(),
                  QStringList{QStringLiteral("Impossivel Gravar.  Exportação de horários em curso.")});
        EXPECT_EQ(turma->GetTitulo()->text(), QStringLiteral("Sétimo A bis"));
        EXPECT_EQ(turma->GetEstado(), RecordFormController::Mostrado);
        // A record that does not change writes nothing and is not refused.
        recorder->errors.clear();
        Tecla(Qt::Key_Escape);
        Tecla(Qt::Key_F11);
        EXPECT_TRUE(recorder->errors.isEmpty());
        EXPECT_EQ(Tudo(school.db.get()), antes);
        EXPECT_EQ(tabHora->GetEpoca(1)->GetSemanas().size(), 2u);
        EXPECT_EQ(tabHora->GetTurma(QStringLiteral("7A"))->GetTitulo(), QStringLiteral("Sétimo A"));

        trinco.Solta();
        tabHora->GetExportThread()->WaitFim();
        QFile escrito(caminho);
        ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(escrito.readAll());
        EXPECT_EQ(texto.count(QStringLiteral("Turma : 7A")), 2) << "both weeks written";

        // Once it has ended the same records are written.
        Tecla(Qt::Key_F10);
        turma->GetTitulo()->setText(QStringLiteral("Sétimo A bis"));
        Tecla(Qt::Key_F7);
        EXPECT_TRUE(turma->IsReadOnly());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Titulo FROM Turmas WHERE Sigla='7A'")).toString(),
                  QStringLiteral("Sétimo A bis"));
        frame = janelaEpoca;
        frame->setFocus();
        epoca->GetSigla()->setText(QStringLiteral("T1X"));
        epoca->GetController().Editar();
        EXPECT_TRUE(epoca->IsReadOnly());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Sigla FROM Epocas WHERE NumEpoca=1")).toString(),
                  QStringLiteral("T1X"));
        EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("IDPai=1")), 2);
    }
}

// Stored numbers longer or finer than the usual text of their boxes show whole, and saving the
// record after a change beside them writes them as they were.
TEST_F(TabelaFormsTest, StoredNumbersShowWholeAndSaveUnchanged) {
    Exec("UPDATE Salas SET Capacidade=12345 WHERE Sigla='S1'");
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=22.25, Creditos=1.125 WHERE Numero=1");
    tabHora = Abre();
    main.tabHora = tabHora.get();
    const QString ponto = QLocale().decimalPoint();

    auto* sala = AbreForm<CSalaView>(QStringLiteral("Sala"), 32801);
    EXPECT_EQ(sala->GetCapacidade()->text(), QStringLiteral("12345"));
    Tecla(Qt::Key_F7);
    sala->GetCodigo()->setText(QStringLiteral("C1"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Codigo FROM Salas WHERE Sigla='S1'")).toString(),
              QStringLiteral("C1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Capacidade FROM Salas WHERE Sigla='S1'")).toInt(), 12345);
    frame->close();
    QApplication::processEvents();

    auto* docente = AbreForm<CDocView>(QStringLiteral("Docente"), 32803);
    EXPECT_EQ(docente->GetHoras()->text(), QStringLiteral("22") + ponto + "25");
    EXPECT_EQ(docente->GetCreditos()->text(), QStringLiteral("1") + ponto + "125");
    SaveScreen(frame, QStringLiteral("Docente_ValoresInteiros"));
    Tecla(Qt::Key_F7);
    docente->GetNome()->setText(QStringLiteral("Ana Maria Silva"));
    Tecla(Qt::Key_F7);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Nome FROM Docentes WHERE Numero=1")).toString(),
              QStringLiteral("Ana Maria Silva"));
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("SELECT Numero_Horas_Contratadas FROM Docentes WHERE Numero=1")).toDouble(),
        22.25);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT Creditos FROM Docentes WHERE Numero=1")).toDouble(),
                     1.125);
    EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('\n')).toStdString();
}

// The question about another program's changes names each column by the label of the field that
// edits it: the store's table of labels held against the forms and pages the user reads them on.
TEST_F(TabelaFormsTest, EveryColumnAQuestionNamesIsNamedAsItsFieldIsLabelled) {
    // The forms and pages, each built as the user opens it.
    std::vector<std::unique_ptr<QWidget>> janelas;
    const auto guarda = [&janelas](QWidget* w) {
        janelas.emplace_back(w);
        return w;
    };
    std::map<QString, QWidget*> formularios = {
        {QStringLiteral("Docentes"), guarda(new CDocView(&main))},
        {QStringLiteral("Salas"), guarda(new CSalaView(&main))},
        {QStringLiteral("Turmas"), guarda(new CTurmaView(&main))},
        {QStringLiteral("Disciplinas"), guarda(new CDisciplinaExView(&main))},
        {QStringLiteral("Categorias"), guarda(new CCategView(&main))},
        {QStringLiteral("TiposSala"), guarda(new CTipoSalaView(&main))},
        {QStringLiteral("Cursos"), guarda(new CCursoView(&main))},
        {QStringLiteral("GrupoDocentes"), guarda(new CGrupoDocView(&main))},
        {QStringLiteral("Epocas"), guarda(new CEpocaView(&main))},
        {QStringLiteral("AtribuicaoDisciplinas"), guarda(new CDiscTurma(&main, nullptr, nullptr))},
    };
    // The sheets of pages, each page by its title.
    auto* folha = static_cast<CDesigPropSheet*>(
        guarda(new CDesigPropSheet(QStringLiteral("Configurar ..."), nullptr, tabHora.get())));
    ParamOptimizacao param;
    std::map<QString, QWidget*> paginasEpoca;
    for (int i = 0; i < folha->GetTabs()->count(); ++i)
        paginasEpoca[folha->GetTabs()->tabText(i)] = folha->GetTabs()->widget(i);
    std::map<QString, QWidget*> pesos = {
        {QStringLiteral("Turmas"), guarda(new CParOptTurPage(&param))},
        {QStringLiteral("Docentes"), guarda(new CParOptDocPage(&param))},
        {QStringLiteral("Disciplinas"), guarda(new CParOptDiscPage(&param))},
    };
    std::map<QString, QWidget*> limites = {
        {QStringLiteral("Turmas"), guarda(new COpcaoTurma(&param, 6))},
        {QStringLiteral("Docentes"), guarda(new COpcaoDocente(&param, 6))},
    };

    // Where each column's field is: a record form (by its table) or a page (by its title), and
    // its id there.
    struct SCampo {
        const char* tabela;
        const char* coluna;
        // "forma", "epoca" (Época > Configurar), "pesos" (the weights), "limites" (the options).
        const char* onde;
        const char* pagina;
        const char* ids;
    };
    const SCampo campos[] = {
        {"Docentes", "Codigo", "forma", nullptr, "1001"},
        {"Docentes", "Categoria", "forma", nullptr, "1007"},
        {"Docentes", "IDGrupo", "forma", nullptr, "1008"},
        {"Docentes", "Nome", "forma", nullptr, "1002"},
        {"Docentes", "Grau_Academico", "forma", nullptr, "1005"},
        {"Docentes", "Numero_Horas_Contratadas", "forma", nullptr, "1003"},
        {"Docentes", "Creditos", "forma", nullptr, "1004"},
        {"Docentes", "Email", "forma", nullptr, "1010"},
        {"Docentes", "Epoca_Final", "forma", nullptr, "1009"},
        {"Salas", "Sigla", "forma", nullptr, "1001"},
        {"Salas", "Capacidade", "forma", nullptr, "1002"},
        {"Salas", "Tipo", "forma", nullptr, "1007"},
        {"Salas", "Codigo", "forma", nullptr, "1003"},
        {"Salas", "Epoca_Fim", "forma", nullptr, "1009"},
        {"Turmas", "Sigla", "forma", nullptr, "1001"},
        {"Turmas", "Titulo", "forma", nullptr, "1002"},
        {"Turmas", "Epoca_Fim", "forma", nullptr, "1008"},
        {"Disciplinas", "Sigla", "forma", nullptr, "1001"},
        {"Disciplinas", "Nome", "forma", nullptr, "1002"},
        {"Disciplinas", "Codigo", "forma", nullptr, "1003"},
        {"Disciplinas", "Aulas_Teoricas", "forma", nullptr, "1010"},
        {"Disciplinas", "Aulas_Praticas", "forma", nullptr, "1011"},
        {"Disciplinas", "Tipo_Sala_Teorica", "forma", nullptr, "1007"},
        {"Disciplinas", "Tipo_Sala_Pratica", "forma", nullptr, "1008"},
        {"Disciplinas", "Tipo_Sala_Teorica_Pratica", "forma", nullptr, "1015"},
        {"Disciplinas", "Tipo_Sala_Laboratorio", "forma", nullptr, "1016"},
        {"Disciplinas", "Tipo_Sala_Seminario", "forma", nullptr, "1009"},
        {"Disciplinas", "Tipo_Sala_Estagio", "forma", nullptr, "1021"},
        {"Disciplinas", "Tipo_Sala_Tutorial", "forma", nullptr, "1022"},
        {"Disciplinas", "Tipo_Sala_Campo", "forma", nullptr, "1023"},
        {"Disciplinas", "Epoca_Fim", "forma", nullptr, "1012"},
        {"Categorias", "Sigla", "forma", nullptr, "1001"},
        {"Categorias", "Descricao", "forma", nullptr, "1002"},
        {"TiposSala", "Sigla", "forma", nullptr, "1001"},
        {"TiposSala", "Descricao", "forma", nullptr, "1002"},
        {"Cursos", "Sigla", "forma", nullptr, "1001"},
        {"Cursos", "Designacao", "forma", nullptr, "1002"},
        {"Cursos", "CodigoXml", "forma", nullptr, "1003"},
        {"GrupoDocentes", "CodigoGrupo", "forma", nullptr, "1001"},
        {"GrupoDocentes", "Descricao", "forma", nullptr, "1002"},
        {"Epocas", "Sigla", "forma", nullptr, "1001"},
        {"Epocas", "Data_Inicio", "forma", nullptr, "1139"},
        {"AtribuicaoDisciplinas", "AlunosDivisao", "forma", nullptr, "1002"},
        {"AtribuicaoDisciplinas", "SalaPreferencial", "forma", nullptr, "1008"},
        {"AtribuicaoDisciplinas", "Opcao", "forma", nullptr, "1072"},
        {"Epocas", "Titulo", "epoca", "Época", "1001"},
        {"Epocas", "SubTitulo", "epoca", "Época", "1002"},
        {"Epocas", "Tempos_Hora", "epoca", "Época", "1003"},
        {"Epocas", "Duracao_Almoco", "epoca", "Época", "1004"},
        {"Epocas", "Inicio_Almoco", "epoca", "Época", "1078"},
        {"Epocas", "Fim_Almoco", "epoca", "Época", "1080"},
        {"Epocas", "Legenda_Turmas", "epoca", "Turmas", "1075"},
        {"Epocas", "Leg_Turmas_Fixa", "epoca", "Turmas", "1021|1022"},
        {"Epocas", "Leg_Turmas_Sigla_Disciplina", "epoca", "Turmas", "1072"},
        {"Epocas", "Leg_Turmas_Nome_Disciplina", "epoca", "Turmas", "1073"},
        {"Epocas", "Leg_Turmas_Codigo_Docentes", "epoca", "Turmas", "1077"},
        {"Epocas", "Leg_Turmas_Nome_Docente", "epoca", "Turmas", "1074"},
        {"Epocas", "Leg_Turmas_Director_Turma", "epoca", "Turmas", "1076"},
        {"Epocas", "Tempos_Nao_Lectivos_Turmas", "epoca", "Turmas", "1096"},
        {"Epocas", "Contabilizacao_Horas_Extra", "epoca", "Docentes", "1072"},
        {"Epocas", "Legenda_Docentes", "epoca", "Docentes", "1014"},
        {"Epocas", "Leg_Docentes_Fixa", "epoca", "Docentes", "1021|1022"},
        {"Epocas", "Leg_Docentes_Igual_Todos", "epoca", "Docentes", "1015"},
        {"Epocas", "Horas_Extraordinarias", "epoca", "Docentes", "1010"},
        {"Epocas", "Grau_Academico", "epoca", "Docentes", "1011"},
        {"Epocas", "Horas_Efectivas", "epoca", "Docentes", "1020|1019"},
        {"Epocas", "Tempos_Nao_Lectivos_Docentes", "epoca", "Docentes", "1096"},
        {"Epocas", "Inicio_Noite", "epoca", "Docentes", "1007"},
        {"Epocas", "Creditos_Noite", "epoca", "Docentes", "1001"},
        {"Epocas", "Salas_Sigla_Turma", "epoca", "Salas", "1082|1081"},
        {"Epocas", "Legenda_Salas", "epoca", "Salas", "1075"},
        {"Epocas", "Leg_Salas_Fixa", "epoca", "Salas", "1021|1022"},
        {"Epocas", "Leg_Salas_Codigo_Docente", "epoca", "Salas", "1072"},
        {"Epocas", "Leg_Salas_Nome_Docente", "epoca", "Salas", "1073"},
        {"Epocas", "Tempos_Nao_Lectivos_Salas", "epoca", "Salas", "1096"},
        {"Epocas", "Numero_Dias", "epoca", "Dias", ""},
        {"Epocas", "IndiceTabNomeDias", "epoca", "Dias", ""},
        {"Epocas", "Numero_Horas", "epoca", "Tempos", ""},
        {"Epocas", "IndiceTabNomeHoras", "epoca", "Tempos", ""},
        {"Epocas", "IndiceTabNomeHorasExtra", "epoca", "Horas Extra Aulas", ""},
        {"Cores", "CorHoras", "epoca", "Cores", "1042"},
        {"Cores", "CorDias", "epoca", "Cores", "1044"},
        {"Cores", "CorAulas", "epoca", "Cores", "1043"},
        {"Cores", "CorTemposVazios", "epoca", "Cores", "1045"},
        {"Cores", "CorTemposNaoLectivos", "epoca", "Cores", "1046"},
        {"ReuniaoDias", "Descricao", "epoca", "Reuniões", "1002"},
        {"ReuniaoDias", "Duracao", "epoca", "Reuniões", "1001"},
        {"ReuniaoHoras", "Hora", "epoca", "Reuniões", "1045"},
        {"Email", "EmailMsg", "epoca", "Email", "1002"},
        {"Email", "DiasAvanco", "epoca", "Email", "1003"},
        {"ParametrosOptimizacao", "PesoTurmaFuros", "pesos", "Turmas", "1010"},
        {"ParametrosOptimizacao", "PesoTurmaAulasSemSala", "pesos", "Turmas", "1011"},
        {"ParametrosOptimizacao", "PesoTurmaHoras_1Esc", "pesos", "Turmas", "1012"},
        {"ParametrosOptimizacao", "PesoTurmaHoras_2Esc", "pesos", "Turmas", "1014"},
        {"ParametrosOptimizacao", "PesoTurmaHoras_3Esc", "pesos", "Turmas", "1015"},
        {"ParametrosOptimizacao", "PesoTurmaTemposProib", "pesos", "Turmas", "1022"},
        {"ParametrosOptimizacao", "PesoTurmaMaxAulasDia", "pesos", "Turmas", "1017"},
        {"ParametrosOptimizacao", "PesoTurmaMaxAulasSeguidas", "pesos", "Turmas", "1026"},
        {"ParametrosOptimizacao", "PesoTurmaMinAulasSeguidas", "pesos", "Turmas", "1028"},
        {"ParametrosOptimizacao", "PesoTurmaAulasSobrepostas", "pesos", "Turmas", "1036"},
        {"ParametrosOptimizacao", "PesoTurmaAlmoco", "pesos", "Turmas", "1034"},
        {"ParametrosOptimizacao", "PesoDocFuros", "pesos", "Docentes", "1010"},
        {"ParametrosOptimizacao", "PesoDocDiasAulas", "pesos", "Docentes", "1011"},
        {"ParametrosOptimizacao", "PesoDocHoras_1Esc", "pesos", "Docentes", "1012"},
        {"ParametrosOptimizacao", "PesoDocHoras_2Esc", "pesos", "Docentes", "1014"},
        {"ParametrosOptimizacao", "PesoDocHoras_3Esc", "pesos", "Docentes", "1015"},
        {"ParametrosOptimizacao", "PesoDocTemposProib", "pesos", "Docentes", "1022"},
        {"ParametrosOptimizacao", "PesoDocMaxAulasDia", "pesos", "Docentes", "1017"},
        {"ParametrosOptimizacao", "PesoDocMaxAulasSeguidas", "pesos", "Docentes", "1026"},
        {"ParametrosOptimizacao", "PesoDocMinAulasSeguidas", "pesos", "Docentes", "1028"},
        {"ParametrosOptimizacao", "PesoDocAulasSobrepostas", "pesos", "Docentes", "1036"},
        {"ParametrosOptimizacao", "PesoDocAlmoco", "pesos", "Docentes", "1034"},
        {"ParametrosOptimizacao", "PesoDiscHoras_1Esc", "pesos", "Disciplinas", "1012"},
        {"ParametrosOptimizacao", "PesoDiscHoras_2Esc", "pesos", "Disciplinas", "1014"},
        {"ParametrosOptimizacao", "PesoDiscHoras_3Esc", "pesos", "Disciplinas", "1015"},
        {"ParametrosOptimizacao", "PesoDiscEspacoAulas", "pesos", "Disciplinas", "1024"},
        {"ParametrosOptimizacao", "PesoDiscTemposProib", "pesos", "Disciplinas", "1022"},
        {"ParametrosOptimizacao", "PesoTurmaDiscOpcao", "pesos", "Disciplinas", "1032"},
        {"ParametrosOptimizacao", "PesoDiscAulasMesmaDisc", "pesos", "Disciplinas", "1020"},
        {"ParametrosOptimizacao", "NumTurmaMaxHorasDia", "limites", "Turmas", "1010"},
        {"ParametrosOptimizacao", "NumTurmaMaxHorasSeguidas", "limites", "Turmas", "1031"},
        {"ParametrosOptimizacao", "NumTurmaMinHorasSeguidas", "limites", "Turmas", "1032"},
        {"ParametrosOptimizacao", "NumDocMaxHorasDia", "limites", "Docentes", "1010"},
        {"ParametrosOptimizacao", "NumDocMaxHorasSeguidas", "limites", "Docentes", "1031"},
        {"ParametrosOptimizacao", "NumDocMinHorasSeguidas", "limites", "Docentes", "1032"},
    };
    // The legend row's columns have no field: the legend is dragged in its window, and a
    // teacher's notes come from "Edição > Observações".
    const std::set<QString> semCampo = {QStringLiteral("ObservacoesDocente.Comentario"),
                                        QStringLiteral("ObservacoesDocente.Px"),
                                        QStringLiteral("ObservacoesDocente.Py"),
                                        QStringLiteral("LegendaTurmas.Px"),
                                        QStringLiteral("LegendaTurmas.Py"),
                                        QStringLiteral("LegendaSalas.Px"),
                                        QStringLiteral("LegendaSalas.Py"),
                                        QStringLiteral("LegendaDisciplinas.Px"),
                                        QStringLiteral("LegendaDisciplinas.Py")};
    // Each field's label as its form or page shows it.
    std::vector<QString> rotulos;
    for (const SCampo& c : campos) {
        const QString onde = QString::fromLatin1(c.onde);
        const QString pagina = c.pagina ? QString::fromUtf8(c.pagina) : QString();
        std::map<QString, QWidget*>& mapa = onde == QLatin1String("forma")   ? formularios
                                            : onde == QLatin1String("epoca") ? paginasEpoca
                                            : onde == QLatin1String("pesos") ? pesos
                                                                             : limites;
        QWidget* raiz = mapa[onde == QLatin1String("forma") ? QString::fromLatin1(c.tabela) : pagina];
        const QString ids = QString::fromLatin1(c.ids);
        // A list of names is its page.
        rotulos.push_back(!raiz           ? QStringLiteral("<sem página>")
                          : ids.isEmpty() ? pagina
                                          : RotuloCampo(raiz, ids));
    }
    std::set<QString> vistos;
    for (size_t i = 0; i < std::size(campos); ++i) {
        const SCampo& c = campos[i];
        const QString tabela = QString::fromLatin1(c.tabela);
        const QString coluna = QString::fromLatin1(c.coluna);
        SCOPED_TRACE((tabela + QLatin1Char('.') + coluna).toStdString());
        vistos.insert(tabela + QLatin1Char('.') + coluna);
        // The page is named where its sheet shows the label for the same table on another page too.
        bool repetido = false;
        for (size_t j = 0; j < std::size(campos); ++j)
            repetido =
                repetido || (j != i && qstrcmp(campos[j].onde, c.onde) == 0 &&
                             qstrcmp(campos[j].tabela, c.tabela) == 0 && c.pagina && campos[j].pagina &&
                             qstrcmp(campos[j].pagina, c.pagina) != 0 && rotulos[j] == rotulos[i]);
        EXPECT_EQ(CRotulosColunas::Nome(tabela, coluna),
                  repetido ? QStringLiteral("%1 (%2)").arg(rotulos[i], QString::fromUtf8(c.pagina))
                           : rotulos[i]);
    }
    // Every column of the store's table has its field here, or none at all.
    for (const CRotulosColunas::SRotulo& r : CRotulosColunas::Todos()) {
        const QString nome = QString::fromLatin1(r.tabela) + QLatin1Char('.') + QString::fromLatin1(r.coluna);
        EXPECT_TRUE(vistos.count(nome) || semCampo.count(nome)) << nome.toStdString();
    }
}
