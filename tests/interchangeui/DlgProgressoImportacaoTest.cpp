// The window of an import: while a file is read, the step, the bar and the bytes read; while one
// long record is written, its events and "Cancelar".

#include "store/StoreFixture.h"
#include "support/Screens.h"

#include "db/ADODatabase.h"
#include "interchange/ImportacaoXml.h"
#include "interchangeui/DlgProgressoImportacao.h"
#include "model/solucao/SolucaoHorario.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

TEST(DlgProgressoImportacao, WhileAFileIsReadItShowsTheBytesTheParserHasRead) {
    CDlgProgressoImportacao janela(QStringLiteral("Importação de NONIO"), nullptr);
    janela.Etapa(QStringLiteral("A ler o ficheiro entidades.xml"));
    // The read reports from its own thread; the window shows the last report.
    janela.Executa([&] {
        SAndamentoLeitura andamento;
        andamento.tamanho = 3 * 1024 * 1024;
        andamento.total = 3 * andamento.tamanho;
        andamento.lidos = andamento.tamanho / 2;
        andamento.feitos = 2 * andamento.tamanho + andamento.lidos;
        janela.Leitura(andamento);
    });
    EXPECT_EQ(janela.GetEtapa()->text(), QStringLiteral("A ler o ficheiro entidades.xml"));
    EXPECT_EQ(janela.GetLidos()->text(), QStringLiteral("Lidos 1,5 MB de 3,0 MB"));
    EXPECT_EQ(janela.findChild<QProgressBar*>(QStringLiteral("Barra"))->value(), 83);
    SaveScreen(&janela, QStringLiteral("import_progresso_leitura"));

    // Writing: no bytes to tell.
    janela.Etapa(QStringLiteral("A importar o ficheiro entidades.xml"));
    EXPECT_TRUE(janela.GetLidos()->text().isEmpty());
}

namespace {

// A NONIO import into the open term of the store's school whose lessons file is one long record: a
// lesson of 11 classes and 11 teachers, each of its 121 teacher assignments taking a few
// milliseconds to write (a trigger of the connection, which the file does not hold).
class JanelaDuranteUmRegisto : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        tab = Abre();
        QByteArray entidades =
            "<ENTIDADES><Disciplina><Codigo>M1</Codigo><Sigla>FQ</Sigla><Nome>Física</Nome>"
            "</Disciplina>";
        QByteArray aula =
            "<FILEAULAS><AulasDisciplina><CodigoDisciplina>M1</CodigoDisciplina><Aula><Tipologias>"
            "<Nome>T</Nome><NumSlots>1</NumSlots></Tipologias><GrupoProfessores>";
        for (int p = 1; p <= 11; ++p) {
            entidades +=
                "<Professor><Codigo>P" + QByteArray::number(p) + "</Codigo><Nome>Docente</Nome></Professor>";
            aula += "<CodigoProfessor>P" + QByteArray::number(p) + "</CodigoProfessor>";
        }
        aula += "</GrupoProfessores><NumTurnos>1</NumTurnos><Turno><NumAlunos>20</NumAlunos>";
        for (int t = 1; t <= 11; ++t)
            aula += "<NomeTurma>C" + QByteArray::number(t) + "</NomeTurma>";
        ficheiros = {Escreve("atributos.xml", "<FILEATRIBUTOS/>"),
                     Escreve("entidades.xml", entidades + "</ENTIDADES>"),
                     Escreve("aulas.xml", aula + "</Turno></Aula></AulasDisciplina></FILEAULAS>")};
    }
    QString Escreve(const char* nome, const QByteArray& conteudo) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    QByteArray Bytes() {
        school.db->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QFile f(school.path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<TabHora> tab;
    QTemporaryDir pasta;
    QStringList ficheiros;
};

// What the trigger sees: the rows written, and those written once the window had taken the click.
struct SLinhas {
    CDlgProgressoImportacao* janela = nullptr;
    int escritas = 0;
    int depoisDoClique = 0;
};

void Escrita(sqlite3_context* contexto, int, sqlite3_value**) {
    auto* linhas = static_cast<SLinhas*>(sqlite3_user_data(contexto));
    if (linhas->janela->IsCancelado())
        ++linhas->depoisDoClique;
    // The click comes as the tenth row is written, as an event the window must take.
    if (++linhas->escritas == 10)
        QMetaObject::invokeMethod(linhas->janela->GetCancelar(), &QPushButton::click, Qt::QueuedConnection);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    sqlite3_result_null(contexto);
}

} // namespace

TEST_F(JanelaDuranteUmRegisto, CancelarIsTakenBetweenTheRowsOfOneRecord) {
    const QByteArray antes = Bytes();
    CDlgProgressoImportacao janela(QStringLiteral("Importação de NONIO"), nullptr);
    SLinhas linhas{&janela};
    sqlite3* db = tab->GetDatabase()->GetHandle();
    sqlite3_create_function_v2(db, "escrita", 0, SQLITE_UTF8, &linhas, &Escrita, nullptr, nullptr, nullptr);
    tab->GetDatabase()->Execute(QStringLiteral(
        "CREATE TEMP TRIGGER escritas AFTER INSERT ON main.AtribuicaoDocentes BEGIN SELECT escrita(); END"));
    CImportacaoXml importacao(tab.get(), CImportacaoXml::Nonio);
    importacao.SetProgresso(&janela);
    std::vector<BugData> erros;
    EXPECT_FALSE(importacao.Importa(tab->GetEpoca(1), ficheiros, erros));
    SaveScreen(&janela, QStringLiteral("import_cancelar_durante_registo"));
    tab->GetDatabase()->Execute(QStringLiteral("DROP TRIGGER temp.escritas"));

    EXPECT_TRUE(importacao.IsCancelada());
    EXPECT_EQ(janela.GetEtapa()->text(), QStringLiteral("A cancelar a importação..."));
    EXPECT_FALSE(janela.GetCancelar()->isEnabled());
    // Taken within the record, at the row after it came or some 50 ms later; nothing written once
    // it was.
    EXPECT_GE(linhas.escritas, 10);
    EXPECT_LT(linhas.escritas, 60);
    EXPECT_EQ(linhas.depoisDoClique, 0);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Bytes(), antes);
}

namespace {

// The window of the import, every report of the term's build seen: the step and "Cancelar" as the
// window shows them, and whether it took the event posted at the report before. It takes its
// events at every report (the real one every 50 ms).
class JanelaDaConstrucao : public CDlgProgressoImportacao {
public:
    JanelaDaConstrucao() : CDlgProgressoImportacao(QStringLiteral("Importação de NONIO"), nullptr) {
        SetIntervaloEventos(0);
    }
    void Constroi(qint64 feitos, qint64 total) override {
        CDlgProgressoImportacao::Constroi(feitos, total);
        relatos.push_back({GetEtapa()->text(), GetCancelar()->isEnabled(), tomados == postos, feitos, total});
        if (relatos.back().etapa.startsWith(QStringLiteral("Ficheiros importados")) && !fotografada) {
            fotografada = true;
            SaveScreen(this, QStringLiteral("import_carregar_epoca"));
            // A click that comes once the files are written is not taken.
            QMetaObject::invokeMethod(GetCancelar(), &QPushButton::click, Qt::QueuedConnection);
        }
        ++postos;
        QMetaObject::invokeMethod(
            this, [this] { ++tomados; }, Qt::QueuedConnection);
    }
    void EtapaSolucao(EEtapaBuild etapa) override {
        etapas.push_back({etapa, GetEtapa()->text(), relatos.size()});
    }

    struct SRelato {
        QString etapa;
        bool cancelar;
        bool eventosTomados;
        qint64 feitos;
        qint64 total;
    };
    // A step of the solution's build: which, in which step of the window, and the first of its
    // reports.
    struct SEtapa {
        EEtapaBuild etapa;
        QString janela;
        size_t primeiro;
    };
    std::vector<SRelato> relatos;
    std::vector<SEtapa> etapas;
    int postos = 0;
    int tomados = 0;
    bool fotografada = false;
};

} // namespace

// Past the commit the open term is built again in view: a step that says the files are written,
// its reports (at least one per class of the term, and within each step of the solution's build)
// each with the window's events taken since the one before, and "Cancelar" greyed, a click on it
// not taken. The emptied term built before the readers is a step of its own, reported too.
TEST_F(JanelaDuranteUmRegisto, AfterTheCommitTheTermIsBuiltInViewAndCancelarStaysGreyed) {
    JanelaDaConstrucao janela;
    CImportacaoXml importacao(tab.get(), CImportacaoXml::Nonio);
    importacao.SetProgresso(&janela);
    std::vector<BugData> erros;
    ASSERT_TRUE(importacao.Importa(tab->GetEpoca(1), ficheiros, erros));
    EXPECT_FALSE(importacao.IsCancelada());
    EXPECT_FALSE(janela.IsCancelado());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();

    const QString depois = QStringLiteral("Ficheiros importados. A carregar a época T1...");
    std::vector<JanelaDaConstrucao::SRelato> vazia;
    std::vector<JanelaDaConstrucao::SRelato> construcao;
    for (const auto& r : janela.relatos) {
        if (r.etapa == QStringLiteral("A carregar a época T1 esvaziada"))
            vazia.push_back(r);
        else if (r.etapa == depois)
            construcao.push_back(r);
        else
            ADD_FAILURE() << "a build reported in another step: " << r.etapa.toStdString();
    }
    EXPECT_FALSE(vazia.empty());
    // The classes of the import, each read, checked, cut into modules and counted.
    const size_t turmas = tab->GetSolucao()->GetTurmas().size();
    ASSERT_GE(turmas, 11u) << "the lesson's classes";
    EXPECT_GE(construcao.size(), 3 * turmas);
    for (size_t i = 0; i < construcao.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(construcao[i].cancelar);
        EXPECT_TRUE(construcao[i].eventosTomados);
        EXPECT_LE(construcao[i].feitos, construcao[i].total);
    }
    ASSERT_FALSE(construcao.empty());
    EXPECT_EQ(construcao.back().feitos, construcao.back().total) << "the bar full at the end";
    EXPECT_EQ(janela.GetEtapa()->text(), depois);
    EXPECT_FALSE(janela.GetCancelar()->isEnabled());

    // The solution's build tells each of its steps in turn, and reports within each: once as it
    // begins and again for each class, module or teacher it goes through, so that no step of a
    // large term keeps the window waiting.
    std::vector<JanelaDaConstrucao::SEtapa> etapas;
    for (const auto& e : janela.etapas)
        if (e.janela == depois)
            etapas.push_back(e);
    ASSERT_EQ(etapas.size(), static_cast<size_t>(NumEtapasBuild));
    const CSolucaoHorario* solucao = tab->GetSolucao();
    const size_t modulos = solucao->GetModulos().size() + solucao->GetModulosImpossiveis().size();
    const size_t contagens = turmas + solucao->GetProfessores().size();
    ASSERT_GE(modulos, 11u) << "a module of the lesson per class";
    // The build's own last report, the bar full, ends the last step.
    size_t ultimo = janela.relatos.size();
    while (ultimo > 0 && janela.relatos[ultimo - 1].etapa != depois)
        --ultimo;
    ASSERT_GT(ultimo, 0u);
    --ultimo;
    using E = EEtapaBuild;
    // Each step's reports: at least one as it begins and one per item it goes through.
    const std::pair<E, size_t> minimos[] = {
        {E::Turmas, 1 + turmas},       {E::Grupos, 1},
        {E::Espacamentos, 1},          {E::Professores, 1 + modulos},
        {E::Classificacao, 1},         {E::ProfessoresFixos, 1},
        {E::Retirada, 1 + modulos},    {E::Posicoes, 1 + modulos},
        {E::Contagens, 1 + contagens}, {E::Reposicao, 1 + modulos},
        {E::Impossiveis, 1 + modulos},
    };
    for (size_t i = 0; i < etapas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(etapas[i].etapa, minimos[i].first);
        const size_t fim = i + 1 < etapas.size() ? etapas[i + 1].primeiro : ultimo;
        EXPECT_GE(fim - etapas[i].primeiro, minimos[i].second);
    }
}
