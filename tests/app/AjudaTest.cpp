// The help pages against the program: every menu label a page names is a command of the program
// with that label, and the page of "&Otimização" says what its commands do as the program runs
// them.
#include "AppFixture.h"

#include "controls/MultiTree.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/OptimizaExecucao.h"
#include "optimui/FolhaOptimizacao.h"
#include "optimui/OpcaoSheet.h"
#include "optimui/OptimizaDoc.h"
#include "optimui/OptimizaView.h"
#include "optimui/ParOptimiSheet.h"
#include "pickers/DlgTurmaMultTree.h"

#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>

#include <map>
#include <set>

namespace {

// The help page's text, its blanks and line breaks made one blank.
QString Pagina(const QString& nome) {
    QFile f(CMainFrame::HelpUrl(nome).toLocalFile());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    return QString::fromUtf8(f.readAll()).simplified();
}

// An HTML text as the reader sees it.
QString Texto(QString html) {
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html.replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .simplified();
}

// A menu text as the user reads it: no mnemonic, no shortcut.
QString Rotulo(const QString& texto) {
    return QString(texto).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).trimmed();
}

// The labels of a popup's items as it opens: commands and submenus.
std::map<QString, QAction*> ItensPorRotulo(QMenu* popup) {
    emit popup->aboutToShow();
    std::map<QString, QAction*> itens;
    for (QAction* a : popup->actions())
        if (!a->isSeparator())
            itens[Rotulo(a->menu() ? a->menu()->title() : a->text())] = a;
    return itens;
}

// The popup of the main menu bar with that title.
QMenu* Menu(CMainFrame* frame, const QString& titulo) {
    for (QAction* a : frame->menuBar()->actions())
        if (a->menu() && Rotulo(a->menu()->title()) == titulo)
            return a->menu();
    return nullptr;
}

// The bold labels of the definition terms of a piece of a page.
QStringList Termos(const QString& html) {
    QStringList rotulos;
    static const QRegularExpression dt(QStringLiteral("<dt>(.*?)</dt>"));
    static const QRegularExpression b(QStringLiteral("<b>(.*?)</b>"));
    for (auto m = dt.globalMatch(html); m.hasNext();)
        for (auto n = b.globalMatch(m.next().captured(1)); n.hasNext();)
            rotulos << Texto(n.next().captured(1));
    return rotulos;
}

// The help pages, each with the menu of the main window it describes (none for the others).
struct SPaginaAjuda {
    const char* pagina;
    const char* menu;
};
const SPaginaAjuda kPaginas[] = {
    {"index.html", nullptr},           {"ajuda.html", nullptr},
    {"comecar.html", nullptr},         {"epoca.html", "Época"},
    {"otimizacao.html", "Otimização"}, {"horario.html", "Horário"},
    {"tabela.html", "Tabela"},         {"atribuicao.html", "Atribuição"},
    {"relatorio.html", "Relatório"},   {"ferramentas.html", "Ferramentas"},
    {"janela.html", "Janela"},         {"menu-ajuda.html", "Ajuda"},
};

class AjudaTest : public AppTest {};

// Networked, in a term with calendar weeks, every item the menus can hold is there. On each page:
// the commands listed for its menu are items of that menu; a path "Menu | Item" (or "Menu > Item")
// leads to an item; any other command listed is one of the program's, by its label.
TEST_F(AjudaTest, EveryMenuLabelAPageNamesIsACommandOfTheProgram) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    std::set<QString> comandos;
    for (const SComando& c : CCommandTable::Comandos())
        comandos.insert(Rotulo(QString::fromUtf8(c.texto)));

    std::set<QString> listadas;
    for (const SPaginaAjuda& p : kPaginas) {
        const QString nome = QString::fromLatin1(p.pagina);
        SCOPED_TRACE(p.pagina);
        listadas.insert(nome);
        QString html = Pagina(nome);
        ASSERT_FALSE(html.isEmpty());
        if (p.menu) {
            const QString titulo = QString::fromUtf8(p.menu);
            EXPECT_TRUE(html.contains(QStringLiteral("<h1>%1</h1>").arg(titulo)));
            QMenu* menu = Menu(frame, titulo);
            ASSERT_NE(menu, nullptr) << p.menu;
            const std::map<QString, QAction*> itens = ItensPorRotulo(menu);
            // The page's first list is its menu's.
            const qsizetype inicio = html.indexOf(QStringLiteral("<dl>"));
            const qsizetype fim = html.indexOf(QStringLiteral("</dl>"), inicio);
            ASSERT_GE(inicio, 0);
            const QStringList doMenu = Termos(html.mid(inicio, fim - inicio));
            EXPECT_FALSE(doMenu.isEmpty());
            for (const QString& rotulo : doMenu)
                EXPECT_TRUE(itens.count(rotulo)) << rotulo.toStdString() << " in " << p.menu;
            html.remove(inicio, fim - inicio);
        }
        for (const QString& rotulo : Termos(html))
            EXPECT_TRUE(comandos.count(rotulo)) << rotulo.toStdString();

        static const QRegularExpression caminho(
            QStringLiteral("<b>([^<]*\\|[^<]*)</b>|\"([^\"]*&gt;[^\"]*)\""));
        for (auto m = caminho.globalMatch(html); m.hasNext();) {
            const auto encontrado = m.next();
            const QString texto =
                Texto(encontrado.captured(1).isEmpty() ? encontrado.captured(2) : encontrado.captured(1));
            const QStringList partes = texto.split(QRegularExpression(QStringLiteral("\\s*[|>]\\s*")));
            ASSERT_GE(partes.size(), 2) << texto.toStdString();
            QMenu* menu = Menu(frame, partes.front());
            ASSERT_NE(menu, nullptr) << texto.toStdString();
            for (qsizetype i = 1; i < partes.size(); ++i) {
                const std::map<QString, QAction*> itens = ItensPorRotulo(menu);
                const auto it = itens.find(partes.at(i));
                ASSERT_NE(it, itens.end()) << texto.toStdString();
                menu = it->second->menu();
                if (i + 1 < partes.size()) {
                    ASSERT_NE(menu, nullptr) << texto.toStdString();
                }
            }
        }
    }
    // Every page of the help is in the table.
    const QDir pasta = QFileInfo(CMainFrame::HelpUrl(QStringLiteral("index.html")).toLocalFile()).dir();
    for (const QString& nome : pasta.entryList({QStringLiteral("*.html")}))
        EXPECT_TRUE(listadas.count(nome)) << nome.toStdString();
}

// What the page of "&Otimização" says of a command.
QString Descricao(const QString& comando) {
    const QString html = Pagina(QStringLiteral("otimizacao.html"));
    const QRegularExpression dd(
        QStringLiteral("<dt><b>%1</b></dt> <dd>(.*?)</dd>").arg(QRegularExpression::escape(comando)));
    const QString texto = Texto(dd.match(html).captured(1));
    EXPECT_FALSE(texto.isEmpty()) << comando.toStdString();
    return texto.toLower();
}

// The four commands whose page once described other commands, each run as the user runs it and
// its page read against what ran: the weights' sheet and its three pages; the limits' sheet, its
// two pages and their rows (and no algorithm); the class picker of one choice and the run of that
// class's lessons; the annealing of fixed values that no dialog asks for.
TEST_F(AjudaTest, TheOptimisationPageSaysWhatItsCommandsDoAsTheProgramRunsThem) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    const QStringList algoritmos = {QStringLiteral("algoritmo"), QStringLiteral("recozimento"),
                                    QStringLiteral("tabu"), QStringLiteral("colina"),
                                    QStringLiteral("neutra")};

    QStringList separadores;
    QString explicacao;
    NoDialogo<CParOptimiSheet>([&](CParOptimiSheet* sheet) {
        for (int i = 0; i < sheet->GetTabs()->count(); ++i)
            separadores << sheet->GetTabs()->tabText(i).toLower();
        explicacao = Controlo<QLabel>(sheet->GetTabs()->widget(0), 1133)->text();
        sheet->reject();
    });
    frame->OnCommand(32927);
    ASSERT_EQ(separadores, (QStringList{"turmas", "docentes", "disciplinas"}));
    EXPECT_TRUE(explicacao.contains(QStringLiteral("valor")));
    const QString parametros = Descricao(QStringLiteral("Parâmetros"));
    EXPECT_TRUE(parametros.contains(QStringLiteral("pesos")));
    EXPECT_TRUE(parametros.contains(QStringLiteral("das turmas, dos docentes e das disciplinas")));
    EXPECT_FALSE(parametros.contains(QStringLiteral("limite")));

    separadores.clear();
    QStringList linhas;
    NoDialogo<COpcaoSheet>([&](COpcaoSheet* sheet) {
        for (int i = 0; i < sheet->GetTabs()->count(); ++i)
            separadores << sheet->GetTabs()->tabText(i).toLower();
        for (int id : {1010, 1031, 1032})
            linhas << Rotulo(Controlo<QCheckBox>(sheet->GetTabs()->widget(0), id)->text())
                          .remove(QLatin1Char(':'))
                          .toLower();
        sheet->reject();
    });
    frame->OnCommand(32962);
    ASSERT_EQ(separadores, (QStringList{"turmas", "docentes"}));
    ASSERT_EQ(linhas, (QStringList{"máximo de horas por dia", "máximo de horas seguidas",
                                   "mínimo de horas seguidas"}));
    const QString opcoes = Descricao(QStringLiteral("Opções"));
    EXPECT_TRUE(opcoes.contains(QStringLiteral("limites das turmas e dos docentes")));
    EXPECT_TRUE(opcoes.contains(linhas[0]));
    EXPECT_TRUE(opcoes.contains(QStringLiteral("máximo e mínimo de horas seguidas")));
    for (const QString& a : algoritmos)
        EXPECT_FALSE(opcoes.contains(a)) << a.toStdString();

    bool umaSo = false;
    NoDialogo<CDlgTurmaMultTree>([&](CDlgTurmaMultTree* dlg) {
        umaSo = dlg->GetTree()->selectionMode() == QAbstractItemView::SingleSelection;
        QStandardItem* raiz = dlg->GetTree()->GetModelo()->invisibleRootItem();
        QStandardItem* turma = raiz->rowCount() > 0 ? raiz->child(0) : nullptr;
        while (turma && turma->hasChildren())
            turma = turma->child(0);
        if (!turma) {
            ADD_FAILURE() << "no class offered";
            dlg->reject();
            return;
        }
        dlg->GetTree()->selectionModel()->select(turma->index(),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dlg->OnOK();
    });
    frame->OnCommand(ID_COLOCACAO_INCREMENTAL);
    EXPECT_TRUE(umaSo) << "one class is chosen";
    const auto janela = [frame]() -> COptimizaDoc* {
        const auto& docs = frame->GetTemplate(5)->GetDocuments();
        return docs.empty() ? nullptr : qobject_cast<COptimizaDoc*>(docs.back());
    };
    const auto fecha = [this](COptimizaDoc* doc) {
        ASSERT_TRUE(EsperaFimExecucao(doc));
        recorder->answer = IDNO;
        auto* vista = qobject_cast<COptimizaView*>(doc->GetViews().front());
        EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(vista->parentWidget())->close());
    };
    COptimizaDoc* incremental = janela();
    ASSERT_NE(incremental, nullptr);
    fecha(incremental);
    const QString porTurma = Descricao(QStringLiteral("Incremental..."));
    EXPECT_TRUE(porTurma.contains(QStringLiteral("da turma escolhida")));
    EXPECT_FALSE(porTurma.contains(QStringLiteral("turmas")));

    // No dialog comes before the run (one would wait here for its answer): its values are fixed.
    frame->OnCommand(ID_OTIMIZACAO_ITERATIVA);
    COptimizaDoc* iterativa = janela();
    ASSERT_NE(iterativa, nullptr);
    const auto* bloco = dynamic_cast<const CSAParam*>(iterativa->GetExecucao()->GetParametros());
    EXPECT_NE(bloco, nullptr) << "the annealing";
    fecha(iterativa);
    const QString iterativaTexto = Descricao(QStringLiteral("Iterativa"));
    EXPECT_TRUE(iterativaTexto.contains(QStringLiteral("todas as turmas")));
    EXPECT_TRUE(iterativaTexto.contains(QStringLiteral("recozimento simulado")));
    EXPECT_TRUE(iterativaTexto.contains(QStringLiteral("valores fixos")));
    EXPECT_FALSE(iterativaTexto.contains(QStringLiteral("opções")));
}

} // namespace
