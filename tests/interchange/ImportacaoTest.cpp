// The two imports as the commands run them: the question, the files loaded and checked before
// anything is written, one transaction, and database and memory as they were after a failure.

#include "InterchangeFixture.h"

#include "interchange/ImportXmlTables.h"
#include "interchange/ImportacaoXml.h"
#include "interchange/RegistosNovos.h"
#include "interchange/XmlDocumento.h"
#include "store/LinhasTabela.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace {

const QByteArray kEntidades =
    "<ENTIDADES><Disciplina><Codigo>M1</Codigo><Sigla>FQ</Sigla><Nome>Física</Nome></Disciplina>"
    "<Sala><Nome>Laboratório</Nome><Codigo>12</Codigo><Sigla>LQ</Sigla><Caracteristica>Lab</Caracteristica></"
    "Sala>"
    "<Professor><Codigo>JS</Codigo><Nome>João Silva</Nome><Categoria>Categoria</Categoria>"
    "<AreaCientifica>510</AreaCientifica></Professor>"
    "<Curso><Codigo>C1</Codigo><Sigla>CH</Sigla><Nome>Ciências</Nome><PlanoCurricular><Codigo>P10</Codigo>"
    "<Ano>10</Ano><DisciplinaDoPlano><CodigoDisciplina>M1</CodigoDisciplina></DisciplinaDoPlano>"
    "</PlanoCurricular></Curso></ENTIDADES>";

const QByteArray kAulas =
    "<FILEAULAS><AulasDisciplina><CodigoDisciplina>M1</CodigoDisciplina><Aula><Tipologias><Nome>T</Nome>"
    "<NumSlots>2</NumSlots></Tipologias><GrupoProfessores><CodigoProfessor>JS</CodigoProfessor>"
    "<CodigoProfessor>AS</CodigoProfessor></GrupoProfessores><NumTurnos>1</NumTurnos><Turno><NumAlunos>25"
    "</NumAlunos><NomeTurma>10A</NomeTurma><NomeTurma>7A</NomeTurma></Turno></Aula>"
    "<Aula><Tipologias><Nome>X</Nome><NumSlots>1</NumSlots></Tipologias><NumTurnos>1</NumTurnos><Turno>"
    "<NumAlunos>25</NumAlunos><NomeTurma>10A</NomeTurma></Turno></Aula></AulasDisciplina></FILEAULAS>";

} // namespace

class Importacao : public InterchangeFixture {
protected:
    void SetUp() override {
        InterchangeFixture::SetUp();
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        tab = Abre();
        ASSERT_TRUE(tab->GetSolucao());
    }

    bool Nonio(int epoca, const QByteArray& atributos = "<FILEATRIBUTOS/>") {
        CImportacaoXml importacao(tab.get(), CImportacaoXml::Nonio);
        return importacao.Importa(tab->GetEpoca(epoca),
                                  {Ficheiro(QStringLiteral("atributos.xml"), atributos),
                                   Ficheiro(QStringLiteral("entidades.xml"), kEntidades),
                                   Ficheiro(QStringLiteral("aulas.xml"), kAulas)},
                                  erros);
    }
    // What a new store on the file holds, sorted.
    QStringList MemoriaNova() {
        auto nova = Abre();
        QStringList m = Memoria(nova.get());
        m.sort();
        return m;
    }
    QStringList MemoriaActual() const {
        QStringList m = Memoria(tab.get());
        m.sort();
        return m;
    }
    QByteArray Bytes() {
        school.db->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return Le(school.path);
    }
    // What a cancelled import leaves as it found: the file byte for byte, its tables and memory,
    // nothing said and no row of the list.
    struct SAntes {
        QByteArray bytes;
        QStringList tabelas;
        QStringList memoria;
    };
    SAntes Antes() { return {Bytes(), Tudo(), MemoriaActual()}; }
    void EsperaComoAntes(const SAntes& antes) {
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(erros.empty());
        EXPECT_EQ(Tudo(), antes.tabelas);
        EXPECT_EQ(Bytes(), antes.bytes);
        EXPECT_EQ(MemoriaActual(), antes.memoria);
        EXPECT_EQ(MemoriaActual(), MemoriaNova());
    }

    std::unique_ptr<TabHora> tab;
    std::vector<BugData> erros;
};

TEST_F(Importacao, DigitalisWithoutFilesAsksAndEmptiesTheTermsCodes) {
    ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
    Exec("INSERT INTO CodigoDocentesXml (Codigo, Nome, Numero) VALUES ('JS', 'J', 1)");
    Exec("INSERT INTO CodigoTurmasXml VALUES (1, '7A')");
    Exec("INSERT INTO CodigoTurmasXml VALUES (2, '7A')");
    CImportacaoXml importacao(tab.get(), CImportacaoXml::Digitalis);
    recorder->answer = IDNO;
    EXPECT_FALSE(importacao.Confirma(tab->GetEpoca(1)));
    EXPECT_EQ(recorder->questions,
              QStringList{QStringLiteral("Vai apagar o conteúdo da época T1.\nDeseja Continuar ?")});
    EXPECT_EQ(recorder->captions, QStringList{QStringLiteral("Importação de SiGES-DIGITALIS")});

    ASSERT_TRUE(importacao.Importa(tab->GetEpoca(1), QStringList(7, QString()), erros));
    EXPECT_TRUE(erros.empty());
    EXPECT_TRUE(recorder->errors.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("CodigoDocentesXml")), 0);
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("CodigoTurmasXml")), QStringList{QStringLiteral("2|'7A'")});
    EXPECT_EQ(importacao.GetTituloLongo(),
              QStringLiteral("Erros de importação da plataforma SiGES-DIGITALIS"));
    EXPECT_EQ(importacao.GetTituloCurto(), QStringLiteral("Erros de importação de SiGES-DIGITALIS"));
}

TEST_F(Importacao, DigitalisReadsInItsOrderAndAFailingReaderWritesNothing) {
    ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
    // The rooms are refused unless the institution timetable was read before them.
    Exec("CREATE TRIGGER ordem BEFORE INSERT ON CodigoSalasXml WHEN (SELECT COUNT(*) FROM CodigoHorarioXml) "
         "= 0 "
         "BEGIN SELECT RAISE(ABORT, 'fora de ordem'); END");
    const QString horario =
        Ficheiro(QStringLiteral("horario.xml"), "<Horario><Instituicao><Slot>0:50</Slot><HoraInicio>8:00</"
                                                "HoraInicio><HoraFim>18:30</HoraFim></Instituicao>"
                                                "</Horario>");
    const QString salas =
        Ficheiro(QStringLiteral("salas.xml"),
                 "<Salas><Sala><Nome>Sala 7</Nome><Codigo>7</Codigo><Sigla>S7</Sigla></Sala></Salas>");
    const QString docentes =
        Ficheiro(QStringLiteral("docentes.xml"),
                 "<Docentes><Professor><Codigo>ZZ</Codigo><Nome>Zé</Nome></Professor></Docentes>");
    CImportacaoXml importacao(tab.get(), CImportacaoXml::Digitalis);
    ASSERT_TRUE(importacao.Importa(tab->GetEpoca(1), {horario, salas, QString(), docentes}, erros));
    EXPECT_EQ(Registos(erros), QStringList{QStringLiteral("Docente ZZ: / Zé inexistente na base de dados")});
    EXPECT_EQ(Count(QStringLiteral("CodigoSalasXml")), 1);
    EXPECT_EQ(Count(QStringLiteral("CodigoHorarioXml"), QStringLiteral("NumEpoca=1")), 1);

    // The institution timetable without its period ends the import: nothing of it stays.
    erros.clear();
    const QStringList antes = Tudo();
    const QString semSlot =
        Ficheiro(QStringLiteral("horario.xml"),
                 "<Horario><Instituicao><HoraInicio>8:00</HoraInicio></Instituicao></Horario>");
    EXPECT_FALSE(importacao.Importa(tab->GetEpoca(1), {semSlot, salas, QString(), docentes}, erros));
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Erro na leitura do ficheiro XML: horario.xml.  O "
                                                           "elemento \"Instituicao\" não tem \"Slot\". ")});
    EXPECT_TRUE(erros.empty());
    EXPECT_EQ(Tudo(), antes);
}

TEST_F(Importacao, NonioRefusesAConsolidatedTerm) {
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=2");
    tab = Abre();
    CImportacaoXml importacao(tab.get(), CImportacaoXml::Nonio);
    EXPECT_FALSE(importacao.Confirma(tab->GetEpoca(2)));
    EXPECT_TRUE(recorder->questions.isEmpty());
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Impossivel Alterar.  Época Consolidada. ")});
    // SiGES-DIGITALIS writes only the platform's codes: it asks.
    EXPECT_TRUE(CImportacaoXml(tab.get(), CImportacaoXml::Digitalis).Confirma(tab->GetEpoca(2)));
}

TEST_F(Importacao, NonioChecksEveryFileBeforeItWrites) {
    const QStringList antes = Tudo();
    const QStringList memoria = Memoria(tab.get());
    EXPECT_FALSE(Nonio(1, kEntidades));
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral("Ficheiro atributos.xml não tem o formato correto!  ")});
    EXPECT_EQ(Tudo(), antes);
    EXPECT_EQ(Memoria(tab.get()), memoria);
    EXPECT_TRUE(erros.empty());

    // A root in lower case, with a prefix, passes.
    recorder->errors.clear();
    ASSERT_TRUE(Nonio(1, "<n:fileAtributos xmlns:n=\"urn:nonio\"/>"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Importacao, NonioIntoTheOpenTermReplacesItsContent) {
    ASSERT_TRUE(Nonio(1));
    EXPECT_EQ(Registos(erros),
              QStringList{QStringLiteral(
                  "Disciplina FQ: / Erro na importação da tipologia da aula da disciplina com o "
                  "código: M1. Tipologia 'X' inexistente. Assumida a tipologia "
                  "teórico-prática.")});
    // The term was emptied: 7A keeps only the imported subject.
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("AtribuicaoDisciplinas")),
              (QStringList{QStringLiteral("1|'10A'|'FQ'|'TP'|0|1.0|0|25|''|1|0|''"),
                           QStringLiteral("1|'10A'|'FQ'|'Teo'|0|2.0|0|25|''|1|0|''"),
                           QStringLiteral("1|'7A'|'FQ'|'Teo'|0|2.0|0|25|''|1|0|''")}));
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes")), 4);
    EXPECT_EQ(MemoriaActual(), MemoriaNova());
    ASSERT_TRUE(tab->GetSolucao()->IsBuilt());
    EXPECT_TRUE(tab->GetSalaHorario(QStringLiteral("LQ")));
}

TEST_F(Importacao, NonioIntoAnotherTermLeavesTheOpenSolution) {
    const CSolucaoHorario* solucao = tab->GetSolucao();
    QStringList horarios = Memoria(tab.get()).filter(QStringLiteral("atrib "));
    ASSERT_TRUE(Nonio(2));
    EXPECT_EQ(tab->GetSolucao(), solucao);
    EXPECT_EQ(Memoria(tab.get()).filter(QStringLiteral("atrib ")), horarios);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=1")), 2);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=2")), 3);
    // The new room joined the open solution.
    EXPECT_TRUE(tab->GetSalaHorario(QStringLiteral("LQ")));
}

TEST_F(Importacao, AFailureMidReadLeavesDatabaseAndMemoryAsAFreshLoad) {
    // The trigger ends the whole transaction on the file's side, half-way through the lessons.
    Exec("CREATE TRIGGER falha BEFORE INSERT ON AtribuicaoDocentes WHEN NEW.NumDoc = 1 BEGIN "
         "SELECT RAISE(ROLLBACK, 'falha provocada'); END");
    for (int epoca : {1, 2}) {
        recorder->errors.clear();
        const QStringList antes = Tudo();
        const CSolucaoHorario* solucao = tab->GetSolucao();
        EXPECT_FALSE(Nonio(epoca)) << epoca;
        ASSERT_EQ(recorder->errors.size(), 1) << epoca;
        EXPECT_TRUE(
            recorder->errors[0].startsWith(QStringLiteral("Erro na leitura do ficheiro XML: aulas.xml. ")));
        EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("falha provocada")));
        EXPECT_TRUE(erros.empty());
        EXPECT_EQ(Tudo(), antes) << epoca;
        EXPECT_EQ(MemoriaActual(), MemoriaNova()) << epoca;
        if (epoca == 2) {
            EXPECT_EQ(tab->GetSolucao(), solucao) << "another term's import keeps the open solution";
        }
        ASSERT_TRUE(tab->GetTurmaHorario(QStringLiteral("7A")));
        EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("7A"))->GetTurma(),
                  tab->GetTurma(QStringLiteral("7A")));
    }
    // The connection is free again: the import goes through without the trigger.
    Exec("DROP TRIGGER falha");
    EXPECT_TRUE(Nonio(1));
}

namespace {

// The window of a test: the files read on a thread of their own, as the real one does; the import
// asked to stop when its reading is told (cancelaNaLeitura) or after so many records.
class ProgressoTeste : public CProgressoImportacao {
public:
    void Etapa(const QString& texto) override {
        std::scoped_lock lock(mutex);
        etapas << texto;
    }
    void Leitura(const SAndamentoLeitura&) override {
        if (cancelaNaLeitura)
            cancelado = true;
    }
    void Registo() override {
        ++registos;
        if (cancelaApos > 0 && registos >= cancelaApos)
            cancelado = true;
    }
    void Linha() override { ++linhas; }
    void Constroi(qint64, qint64) override { ++construcoes; }
    bool IsCancelado() const override { return cancelado; }
    void Irrevogavel() override { irrevogavel = true; }
    void Executa(const std::function<void()>& trabalho) override {
        std::thread t([&] {
            outraThread = true;
            trabalho();
        });
        t.join();
    }

    bool cancelaNaLeitura = false;
    int cancelaApos = 0;
    std::atomic<bool> cancelado{false};
    std::atomic<bool> outraThread{false};
    int registos = 0;
    int linhas = 0;
    int construcoes = 0;
    bool irrevogavel = false;
    std::mutex mutex;
    QStringList etapas;
};

} // namespace

// "Cancelar" at any point before the commit leaves the file byte for byte as it was and memory as
// a fresh load gives it; nothing is said.
TEST_F(Importacao, ACancelLeavesTheDatabaseByteForByteAndTheTermAsTheyWere) {
    struct Caso {
        const char* descricao;
        CImportacaoXml::EPlataforma plataforma;
        int epoca;
        bool naLeitura;
        int apos;
    };
    const Caso casos[] = {
        {"NONIO into the open term, while reading", CImportacaoXml::Nonio, 1, true, 0},
        {"NONIO into the open term, at its first record", CImportacaoXml::Nonio, 1, false, 1},
        {"NONIO into the open term, among the lessons", CImportacaoXml::Nonio, 1, false, 6},
        {"NONIO into another term, among the entities", CImportacaoXml::Nonio, 2, false, 3},
        {"SiGES-DIGITALIS, among the teachers", CImportacaoXml::Digitalis, 1, false, 1},
    };
    const QString entidades = Ficheiro(QStringLiteral("entidades.xml"), kEntidades);
    const QString aulas = Ficheiro(QStringLiteral("aulas.xml"), kAulas);
    const QString atributos = Ficheiro(QStringLiteral("atributos.xml"), "<FILEATRIBUTOS/>");
    const QString docentes = Ficheiro(QStringLiteral("docentes.xml"),
                                      "<Docentes><Professor><Codigo>AS</Codigo><Nome>Ana</Nome></Professor>"
                                      "<Professor><Codigo>ZZ</Codigo><Nome>Zé</Nome></Professor></Docentes>");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        recorder->errors.clear();
        const SAntes antes = Antes();
        ProgressoTeste progresso;
        progresso.cancelaNaLeitura = c.naLeitura;
        progresso.cancelaApos = c.apos;
        CImportacaoXml importacao(tab.get(), c.plataforma);
        importacao.SetProgresso(&progresso);
        const QStringList ficheiros = c.plataforma == CImportacaoXml::Nonio
                                          ? QStringList{atributos, entidades, aulas}
                                          : QStringList{QString(), QString(), QString(), docentes};
        EXPECT_FALSE(importacao.Importa(tab->GetEpoca(c.epoca), ficheiros, erros));
        EXPECT_TRUE(importacao.IsCancelada());
        EXPECT_TRUE(progresso.outraThread) << "the files are read off the calling thread";
        EXPECT_FALSE(progresso.irrevogavel);
        EsperaComoAntes(antes);
    }
    // Not cancelled, the same import goes through, its steps told.
    ProgressoTeste progresso;
    CImportacaoXml importacao(tab.get(), CImportacaoXml::Nonio);
    importacao.SetProgresso(&progresso);
    ASSERT_TRUE(importacao.Importa(tab->GetEpoca(1), {atributos, entidades, aulas}, erros));
    EXPECT_FALSE(importacao.IsCancelada());
    EXPECT_TRUE(progresso.irrevogavel);
    EXPECT_GT(progresso.registos, 5);
    EXPECT_EQ(progresso.etapas.mid(0, 2), (QStringList{QStringLiteral("A ler os ficheiros"),
                                                       QStringLiteral("A ler o ficheiro atributos.xml")}));
    EXPECT_TRUE(progresso.etapas.contains(QStringLiteral("A importar o ficheiro aulas.xml")));
    // The open term, emptied and then built from what was written, in steps of their own that tell
    // their way; the last says that the files are written already.
    EXPECT_TRUE(progresso.etapas.contains(QStringLiteral("A carregar a época T1 esvaziada")));
    EXPECT_EQ(progresso.etapas.last(), QStringLiteral("Ficheiros importados. A carregar a época T1..."));
    EXPECT_GT(progresso.construcoes, 0);
}

namespace {

// Entities with subject FQ (platform code M1) and teachers P1 to Pn.
QByteArray EntidadesDeDocentes(int docentes, const QByteArray& mais = QByteArray()) {
    QByteArray xml =
        "<ENTIDADES><Disciplina><Codigo>M1</Codigo><Sigla>FQ</Sigla><Nome>Física</Nome></Disciplina>";
    for (int p = 1; p <= docentes; ++p)
        xml += "<Professor><Codigo>P" + QByteArray::number(p) + "</Codigo><Nome>Docente " +
               QByteArray::number(p) + "</Nome></Professor>";
    return xml + mais + "</ENTIDADES>";
}

// One lesson of FQ of type `tipo` for classes C<primeira>... of one turn, each with teachers P1 to Pn.
QByteArray AulaDeFq(const char* tipo, int turmas, int primeira, int docentes) {
    QByteArray xml = "<Aula><Tipologias><Nome>" + QByteArray(tipo) +
                     "</Nome><NumSlots>1</NumSlots></Tipologias><GrupoProfessores>";
    for (int p = 1; p <= docentes; ++p)
        xml += "<CodigoProfessor>P" + QByteArray::number(p) + "</CodigoProfessor>";
    xml += "</GrupoProfessores><NumTurnos>1</NumTurnos><Turno><NumAlunos>20</NumAlunos>";
    for (int t = primeira; t < primeira + turmas; ++t)
        xml += "<NomeTurma>C" + QByteArray::number(t) + "</NomeTurma>";
    return xml + "</Turno></Aula>";
}

QByteArray AulasDeFq(const QByteArray& aulas) {
    return "<FILEAULAS><AulasDisciplina><CodigoDisciplina>M1</CodigoDisciplina>" + aulas +
           "</AulasDisciplina></FILEAULAS>";
}

// A course plan of n subjects, its elements and the others given.
QByteArray PlanoDe(int n, const QByteArray& outros) {
    QByteArray xml = "<PlanoCurricular><Codigo>P10</Codigo>" + outros + "<Ano>10</Ano>";
    for (int i = 0; i < n; ++i)
        xml += "<DisciplinaDoPlano><CodigoDisciplina>D" + QByteArray::number(i) +
               "</CodigoDisciplina></DisciplinaDoPlano>";
    return xml + "</PlanoCurricular>";
}

// The rows written into one table of the import's connection, counted by a trigger there (which
// the file does not hold): as the given row is written, the import is asked to stop, as a click
// on "Cancelar" would.
class CancelaNaLinha {
public:
    CancelaNaLinha(CADODatabase* db, const QString& tabela, int linha, std::atomic<bool>& cancelado)
        : m_pDb(db), m_nLinha(linha), m_Cancelado(cancelado) {
        sqlite3_create_function_v2(db->GetHandle(), "conta_linha", 0, SQLITE_UTF8, this, &Conta, nullptr,
                                   nullptr, nullptr);
        db->Execute(QStringLiteral("CREATE TEMP TRIGGER conta_linhas AFTER INSERT ON main.%1 BEGIN SELECT "
                                   "conta_linha(); END")
                        .arg(tabela));
    }
    ~CancelaNaLinha() {
        m_pDb->Execute(QStringLiteral("DROP TRIGGER temp.conta_linhas"));
        sqlite3_create_function_v2(m_pDb->GetHandle(), "conta_linha", 0, SQLITE_UTF8, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    }

    int escritas = 0;
    int depois = 0;
    std::chrono::steady_clock::time_point quando;

private:
    static void Conta(sqlite3_context* contexto, int, sqlite3_value**) {
        auto* c = static_cast<CancelaNaLinha*>(sqlite3_user_data(contexto));
        if (c->m_Cancelado)
            ++c->depois;
        if (++c->escritas == c->m_nLinha) {
            c->quando = std::chrono::steady_clock::now();
            c->m_Cancelado = true;
        }
        sqlite3_result_null(contexto);
    }

    CADODatabase* m_pDb;
    int m_nLinha;
    std::atomic<bool>& m_Cancelado;
};

} // namespace

// "Cancelar" while one costly record is written, or after its last row and before the commit:
// no row is written after it, the import ends within a second, rolled back, the file byte for byte
// and memory as they were.
TEST_F(Importacao, ACancelInsideARecordOrBeforeTheCommitStopsTheImportAtOnce) {
    // The mapping tables, which the import would make, are there: the counting trigger needs them.
    ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
    const QString atributos = Ficheiro(QStringLiteral("atributos.xml"), "<FILEATRIBUTOS/>");
    const QString entidadesAula = Ficheiro(QStringLiteral("entidades-aula.xml"), EntidadesDeDocentes(11));
    const QString entidadesPlano =
        Ficheiro(QStringLiteral("entidades-plano.xml"),
                 EntidadesDeDocentes(1, "<Curso><Codigo>CC</Codigo><Sigla>CH</Sigla><Nome>Ciências</Nome>" +
                                            PlanoDe(200, QByteArray()) + "</Curso>"));
    const QString semAulas = Ficheiro(QStringLiteral("sem-aulas.xml"), "<FILEAULAS/>");
    // 11 classes times 11 teachers: 121 teacher assignments from one lesson, the file's only one.
    const QString aulaCruzada =
        Ficheiro(QStringLiteral("aula-cruzada.xml"), AulasDeFq(AulaDeFq("T", 11, 1, 11)));
    // Three lessons of 2 classes times 2 teachers: the last writes the teacher assignments 9 to 12.
    const QString tresAulas =
        Ficheiro(QStringLiteral("tres-aulas.xml"),
                 AulasDeFq(AulaDeFq("T", 2, 1, 2) + AulaDeFq("PL", 2, 3, 2) + AulaDeFq("TP", 2, 5, 2)));
    QStringList digitalis(CImportacaoXml::FicheirosDigitalis, QString());
    digitalis[6] = Ficheiro(QStringLiteral("planos.xml"),
                            "<Planos>" + PlanoDe(200, "<CodigoCurso>CC</CodigoCurso>") + "</Planos>");
    struct Registo {
        const char* descricao;
        CImportacaoXml::EPlataforma plataforma;
        int epoca;
        QStringList ficheiros;
        const char* tabela;
        // The rows of the table that the costly record writes, the last of them the import's last.
        int primeira;
        int ultima;
    };
    const Registo registos[] = {
        {"a lesson of 11 classes x 11 teachers",
         CImportacaoXml::Nonio,
         1,
         {atributos, entidadesAula, aulaCruzada},
         "AtribuicaoDocentes",
         1,
         121},
        {"a course plan of 200 subjects, the last record of the entities",
         CImportacaoXml::Nonio,
         1,
         {atributos, entidadesPlano, semAulas},
         "CodigoPlanoCursosXml",
         1,
         200},
        {"a course plan of 200 subjects of SiGES-DIGITALIS", CImportacaoXml::Digitalis, 1, digitalis,
         "CodigoPlanoCursosXml", 1, 200},
        {"the last lesson of a file, into another term",
         CImportacaoXml::Nonio,
         2,
         {atributos, entidadesAula, tresAulas},
         "AtribuicaoDocentes",
         9,
         12},
    };
    for (const Registo& r : registos) {
        // Inside the record, and at its last row, when only the look before the commit is left.
        for (const int linha : {(r.primeira + r.ultima) / 2, r.ultima}) {
            SCOPED_TRACE(QStringLiteral("%1, cancelled at row %2 of %3")
                             .arg(QLatin1String(r.descricao))
                             .arg(linha)
                             .arg(QLatin1String(r.tabela))
                             .toStdString());
            recorder->errors.clear();
            const SAntes antes = Antes();
            ProgressoTeste progresso;
            CImportacaoXml importacao(tab.get(), r.plataforma);
            importacao.SetProgresso(&progresso);
            bool feito = true;
            std::chrono::steady_clock::duration espera{};
            int depois = 0;
            {
                CancelaNaLinha cancela(tab->GetDatabase(), QString::fromLatin1(r.tabela), linha,
                                       progresso.cancelado);
                feito = importacao.Importa(tab->GetEpoca(r.epoca), r.ficheiros, erros);
                espera = std::chrono::steady_clock::now() - cancela.quando;
                depois = cancela.depois;
                ASSERT_EQ(cancela.escritas, linha + depois);
            }
            EXPECT_FALSE(feito);
            EXPECT_TRUE(importacao.IsCancelada());
            EXPECT_EQ(depois, 0) << "rows written after the cancel";
            EXPECT_LT(espera, std::chrono::seconds(1));
            EXPECT_GE(progresso.linhas, linha - r.primeira + 1) << "the window is told of every row";
            EXPECT_FALSE(progresso.irrevogavel);
            EsperaComoAntes(antes);
        }
    }
    // Not cancelled, each goes through.
    for (const Registo& r : registos) {
        SCOPED_TRACE(r.descricao);
        ProgressoTeste progresso;
        CImportacaoXml importacao(tab.get(), r.plataforma);
        importacao.SetProgresso(&progresso);
        EXPECT_TRUE(importacao.Importa(tab->GetEpoca(r.epoca), r.ficheiros, erros))
            << recorder->errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(progresso.irrevogavel);
    }
}

// A lesson or a course plan is refused with its file, before anything is written, when it would
// write more rows than any school's record: per class of the turns read, its own five rows and one
// per teacher; per plan, one per subject. At the bound they are read.
TEST_F(Importacao, ARecordPastItsRowsIsRefusedWithItsLineBeforeAnythingIsWritten) {
    auto turno = [](int turmas, int primeira) {
        QByteArray xml = "<Turno><NumAlunos>20</NumAlunos>";
        for (int t = primeira; t < primeira + turmas; ++t)
            xml += "<NomeTurma>C" + QByteArray::number(t) + "</NomeTurma>";
        return xml + "</Turno>";
    };
    auto aula = [&turno](int turnos, const QByteArray& turnosXml, int docentes) {
        QByteArray xml =
            "<Aula><Tipologias><Nome>T</Nome><NumSlots>1</NumSlots></Tipologias><GrupoProfessores>";
        for (int p = 1; p <= docentes; ++p)
            xml += "<CodigoProfessor>P" + QByteArray::number(p) + "</CodigoProfessor>";
        return xml + "</GrupoProfessores><NumTurnos>" + QByteArray::number(turnos) + "</NumTurnos>" +
               turnosXml + "</Aula>";
    };
    // The lesson on line 3 of its file (or further down).
    auto aulas = [](const QByteArray& aulaXml, int linhasAntes = 2) {
        return "<FILEAULAS><AulasDisciplina><CodigoDisciplina>M1</CodigoDisciplina>" +
               QByteArray(linhasAntes, '\n') + aulaXml + "</AulasDisciplina></FILEAULAS>";
    };
    const QString atributos = Ficheiro(QStringLiteral("atributos.xml"), "<FILEATRIBUTOS/>");
    const QString entidades = Ficheiro(QStringLiteral("entidades.xml"), EntidadesDeDocentes(62));
    struct Caso {
        const char* descricao;
        QByteArray aulas;
        QString razao; // empty: read
    };
    const Caso casos[] = {
        {"8 classes x 20 teachers: 200 rows", aulas(aula(1, turno(8, 1), 20)), QString()},
        {"3 classes x 62 teachers: 201 rows", aulas(aula(1, turno(3, 1), 62)),
         QStringLiteral("O elemento Aula da linha 3 escreveria mais de 200 registos na base de dados.")},
        {"two turns of 4 and 5 classes x 17 teachers: 198 rows",
         aulas(aula(2, turno(4, 1) + turno(5, 5), 17)), QString()},
        {"two turns of 4 and 5 classes x 18 teachers: 207 rows",
         aulas(aula(2, turno(4, 1) + turno(5, 5), 18)),
         QStringLiteral("O elemento Aula da linha 3 escreveria mais de 200 registos na base de dados.")},
        {"a turn past those announced is not read", aulas(aula(1, turno(8, 1) + turno(40, 9), 20)),
         QString()},
        {"past line 65535", aulas(aula(1, turno(3, 1), 62), 70000),
         QStringLiteral("O elemento Aula da linha 70001 escreveria mais de 200 registos na base de dados.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        recorder->errors.clear();
        erros.clear();
        const QStringList antes = Tudo();
        const QString ficheiroAulas = Ficheiro(QStringLiteral("aulas.xml"), c.aulas);
        const bool lido = CImportacaoXml(tab.get(), CImportacaoXml::Nonio)
                              .Importa(tab->GetEpoca(2), {atributos, entidades, ficheiroAulas}, erros);
        EXPECT_EQ(lido, c.razao.isEmpty());
        if (c.razao.isEmpty()) {
            EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_EQ(
            Caixas(),
            QStringList{QStringLiteral("MSXML::DomDocument::load failed in file aulas.xml. \n ") + c.razao});
        EXPECT_EQ(Tudo(), antes);
    }
    // What the lesson at the bound wrote: 8 classes, each its assignment and 20 teachers.
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("NumEpoca=2")), 160);
}

namespace {

// The records of one kind that a file names, each on a line of its own from line 2: `novos` new
// ones (prefix "N"), then, when `outros`, one that is known (the school's record to NONIO, a class
// mapped in term 2 to SiGES-DIGITALIS) and the first new one again in lower case, which add
// nothing. NONIO's lessons (the class kind) are of subject M1 (FQ); SiGES-DIGITALIS's file of a kind
// is `registos` alone.
struct SFicheiroNovos {
    QByteArray registos;
    QByteArray aulas;
};

SFicheiroNovos FicheiroNovos(CRegistosNovos::ETipo tipo, int novos, bool outros, bool digitalis = false) {
    auto elemento = [tipo, digitalis](const QByteArray& chave) -> QByteArray {
        switch (tipo) {
        case CRegistosNovos::Turmas:
            if (digitalis)
                return "<Turma><Turma>" + chave + "</Turma></Turma>";
            return "<Aula><Tipologias><Nome>T</Nome><NumSlots>1</NumSlots></Tipologias><NumTurnos>1</"
                   "NumTurnos>"
                   "<Turno><NumAlunos>20</NumAlunos><NomeTurma>" +
                   chave + "</NomeTurma></Turno></Aula>";
        case CRegistosNovos::Docentes:
            return "<Professor><Codigo>" + chave + "</Codigo><Nome>Docente " + chave + "</Nome></Professor>";
        case CRegistosNovos::Salas:
            // A room's code is a number: "N1" is room 91.
            return "<Sala><Nome>Sala " + chave + "</Nome><Codigo>9" + chave.mid(1) + "</Codigo><Sigla>S" +
                   chave + "</Sigla></Sala>";
        case CRegistosNovos::Disciplinas:
            return "<Disciplina><Codigo>" + chave + "</Codigo><Sigla>" + chave + "</Sigla><Nome>Disciplina " +
                   chave + "</Nome></Disciplina>";
        case CRegistosNovos::Cursos:
            return "<Curso><Codigo>" + chave + "</Codigo><Sigla>" + chave + "</Sigla><Nome>Curso " + chave +
                   "</Nome></Curso>";
        }
        return QByteArray();
    };
    QByteArray corpo;
    for (int i = 1; i <= novos; ++i)
        corpo += "\n" + elemento("N" + QByteArray::number(i));
    if (outros) {
        // The school's class 7A, teacher AS, subject MAT; its rooms have no code and it has no
        // course: the first new one repeated stands for those. SiGES-DIGITALIS keeps only the
        // classes mapped in other terms.
        const QByteArray existente = tipo == CRegistosNovos::Turmas                      ? "7A"
                                     : !digitalis && tipo == CRegistosNovos::Docentes    ? "AS"
                                     : !digitalis && tipo == CRegistosNovos::Disciplinas ? "MAT"
                                                                                         : "N1";
        corpo += "\n" + elemento(existente) + "\n" + elemento("n1");
    }
    if (digitalis)
        return {"<Registos>" + corpo + "\n</Registos>", QByteArray()};
    const QByteArray fq = "<Disciplina><Codigo>M1</Codigo><Sigla>FQ</Sigla><Nome>Física</Nome></Disciplina>";
    if (tipo == CRegistosNovos::Turmas)
        return {"<ENTIDADES>" + fq + "</ENTIDADES>",
                "<FILEAULAS><AulasDisciplina><CodigoDisciplina>M1</CodigoDisciplina>" + corpo +
                    "</AulasDisciplina></FILEAULAS>"};
    return {"<ENTIDADES>" + corpo + "\n</ENTIDADES>", "<FILEAULAS/>"};
}

size_t RegistosDoTipo(const TabHora& tab, CRegistosNovos::ETipo tipo) {
    switch (tipo) {
    case CRegistosNovos::Turmas:
        return tab.GetTurmas().size();
    case CRegistosNovos::Docentes:
        return tab.GetProfessores().size();
    case CRegistosNovos::Salas:
        return tab.GetSalas().size();
    case CRegistosNovos::Disciplinas:
        return tab.GetDisciplinas().size();
    case CRegistosNovos::Cursos:
        return tab.GetCursos().size();
    }
    return 0;
}

// Each kind: its name in the reason, NONIO's element and file, and SiGES-DIGITALIS's element, slot
// and mapping table (its rows of term 1, or all for a table of every term).
struct STipoNovos {
    CRegistosNovos::ETipo tipo;
    const char* nome;
    const char* elemento;
    const char* ficheiro;
    const char* elementoDigitalis;
    int slotDigitalis;
    const char* codigos;
    const char* codigosDaEpoca;
};

const STipoNovos kTiposNovos[] = {
    {CRegistosNovos::Turmas, "turmas", "NomeTurma", "aulas.xml", "Turma", 4, "CodigoTurmasXml", "NumEpoca=1"},
    {CRegistosNovos::Docentes, "docentes", "Professor", "entidades.xml", "Professor", 3, "CodigoDocentesXml",
     "1=1"},
    {CRegistosNovos::Salas, "salas", "Sala", "entidades.xml", "Sala", 1, "CodigoSalasXml", "1=1"},
    {CRegistosNovos::Disciplinas, "disciplinas", "Disciplina", "entidades.xml", "Disciplina", 2,
     "CodigoDisciplinasXml", "NumEpoca=1"},
    {CRegistosNovos::Cursos, "cursos", "Curso", "entidades.xml", "Curso", 5, "CodigoCursosXml", "1=1"},
};

} // namespace

// A file that would add more records of a kind than allowed (here 3, each kind counted apart) is
// refused with its file, before anything is written: the kind, the bound and the line of the
// record that passes it. At the bound it is read, records known or that the file named already (in
// another case) not counted. NONIO adds the school's records; SiGES-DIGITALIS only the platform's
// codes, under the same bound.
TEST_F(Importacao, AFilePastTheNewRecordsOfAKindIsRefusedBeforeAnythingIsWritten) {
    constexpr int kMaximo = 3;
    const QString atributos = Ficheiro(QStringLiteral("atributos.xml"), "<FILEATRIBUTOS/>");
    // Class 7A, mapped in term 2, is known to SiGES-DIGITALIS.
    ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
    Exec("INSERT INTO CodigoTurmasXml (NumEpoca, Sigla) VALUES (2, '7A')");
    for (const bool digitalis : {false, true}) {
        for (const STipoNovos& t : kTiposNovos) {
            SCOPED_TRACE(std::string(digitalis ? "SiGES-DIGITALIS " : "NONIO ") + t.nome);
            const QString nome =
                digitalis ? QStringLiteral("%1.xml").arg(QLatin1String(t.nome)) : QLatin1String(t.ficheiro);
            auto importa = [&](const SFicheiroNovos& f) {
                CImportacaoXml importacao(tab.get(),
                                          digitalis ? CImportacaoXml::Digitalis : CImportacaoXml::Nonio);
                importacao.SetMaximoRegistosNovos(kMaximo);
                QStringList nomes;
                if (digitalis) {
                    nomes = QStringList(CImportacaoXml::FicheirosDigitalis, QString());
                    nomes[t.slotDigitalis] = Ficheiro(nome, f.registos);
                } else {
                    nomes = QStringList{atributos, Ficheiro(QStringLiteral("entidades.xml"), f.registos),
                                        Ficheiro(QStringLiteral("aulas.xml"), f.aulas)};
                }
                const bool feito = importacao.Importa(tab->GetEpoca(1), nomes, erros);
                EXPECT_FALSE(importacao.IsCancelada());
                return feito;
            };
            // One past the bound: refused, the file and the open term as they were.
            recorder->errors.clear();
            erros.clear();
            const SAntes antes = Antes();
            const size_t registos = RegistosDoTipo(*tab, t.tipo);
            EXPECT_FALSE(importa(FicheiroNovos(t.tipo, kMaximo + 1, false, digitalis)));
            EXPECT_EQ(Caixas(),
                      QStringList{QStringLiteral("MSXML::DomDocument::load failed in file %1. \n O ficheiro "
                                                 "criaria mais de 3 %2; o elemento %3 da linha 5 passa o "
                                                 "limite.")
                                      .arg(nome, QLatin1String(t.nome),
                                           QLatin1String(digitalis ? t.elementoDigitalis : t.elemento))});
            recorder->errors.clear();
            EsperaComoAntes(antes);

            // At the bound, with a known record and one named twice: read.
            EXPECT_TRUE(importa(FicheiroNovos(t.tipo, kMaximo, true, digitalis)));
            EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(RegistosDoTipo(*tab, t.tipo), registos + (digitalis ? 0 : kMaximo));
            if (digitalis) {
                EXPECT_EQ(Count(QLatin1String(t.codigos), QLatin1String(t.codigosDaEpoca)), kMaximo);
            }
            EXPECT_EQ(MemoriaActual(), MemoriaNova());
        }
    }
}

// The bound itself, counted from the files alone: as many new records of each kind as allowed, and
// one more, each kind apart, of each platform. NONIO: a course is the school's by its sigla or its
// code. SiGES-DIGITALIS: the keys of its mapping rows.
TEST_F(Importacao, TheNewRecordsOfEachKindAreCountedApartUpToTheirBound) {
    Exec("INSERT INTO Cursos (Codigo, Sigla, Designacao, CodigoXml) VALUES (1, 'CH', 'Ciências', 'C1')");
    ASSERT_TRUE(CImportXmlTables(tab.get()).Create());
    // Class 7A mapped in term 2, and 8A in term 1, whose codes the import empties.
    Exec("INSERT INTO CodigoTurmasXml (NumEpoca, Sigla) VALUES (2, '7A'), (1, '8A')");
    tab = Abre();
    for (const bool digitalis : {false, true}) {
        for (const STipoNovos& t : kTiposNovos) {
            SCOPED_TRACE(std::string(digitalis ? "SiGES-DIGITALIS " : "NONIO ") + t.nome);
            for (int n : {CRegistosNovos::Maximo, CRegistosNovos::Maximo + 1}) {
                const SFicheiroNovos f = FicheiroNovos(t.tipo, n, true, digitalis);
                CXmlDocumento registos;
                CXmlDocumento aulas;
                QString razao;
                ASSERT_TRUE(registos.CarregaTexto(f.registos, razao)) << razao.toStdString();
                bool cabe = false;
                CRegistosNovos novos =
                    digitalis ? CRegistosNovos::Digitalis(tab.get(), 1) : CRegistosNovos(tab.get());
                if (digitalis) {
                    cabe = novos.ContaCodigos(t.tipo, registos.Raiz(), razao);
                } else {
                    ASSERT_TRUE(aulas.CarregaTexto(f.aulas, razao)) << razao.toStdString();
                    cabe =
                        novos.ContaEntidades(registos.Raiz(), razao) && novos.ContaAulas(aulas.Raiz(), razao);
                }
                EXPECT_EQ(cabe, n <= CRegistosNovos::Maximo);
                EXPECT_EQ(novos.GetNovos(t.tipo), n);
                if (!cabe) {
                    EXPECT_EQ(razao, QStringLiteral(
                                         "O ficheiro criaria mais de %1 %2; o elemento %3 da linha %4 passa "
                                         "o limite.")
                                         .arg(CRegistosNovos::Maximo)
                                         .arg(QLatin1String(t.nome),
                                              QLatin1String(digitalis ? t.elementoDigitalis : t.elemento))
                                         .arg(n + 1));
                }
            }
        }
    }
    // NONIO's courses: one the school has by its code, another by its sigla; a new one named again
    // by either.
    CXmlDocumento cursos;
    QString razao;
    ASSERT_TRUE(cursos.CarregaTexto("<ENTIDADES><Curso><Codigo>C1</Codigo><Sigla>CX</Sigla><Nome/></Curso>"
                                    "<Curso><Codigo>CY</Codigo><Sigla>ch</Sigla><Nome/></Curso>"
                                    "<Curso><Codigo>K1</Codigo><Sigla>NK</Sigla><Nome/></Curso>"
                                    "<Curso><Codigo>k1</Codigo><Sigla>OUTRA</Sigla><Nome/></Curso>"
                                    "<Curso><Codigo>K2</Codigo><Sigla>nk</Sigla><Nome/></Curso></ENTIDADES>",
                                    razao));
    CRegistosNovos novos(tab.get());
    EXPECT_TRUE(novos.ContaEntidades(cursos.Raiz(), razao));
    EXPECT_EQ(novos.GetNovos(CRegistosNovos::Cursos), 1);

    // SiGES-DIGITALIS, each kind as its reader files it: a class of term 1 is new again, an inner
    // "Turma" is no class; rooms are one per code as a number, "012" being 12, a code that is no
    // number not filed; a subject without a sigla is filed once under the empty sigla; a course is
    // its sigla and code together.
    const struct {
        CRegistosNovos::ETipo tipo;
        QByteArray xml;
        int novos;
    } casos[] = {
        {CRegistosNovos::Turmas,
         "<T><Turma><Turma>8A</Turma></Turma><Turma><Turma> 7a </Turma></Turma>"
         "<Turma><Turma/></Turma></T>",
         1},
        {CRegistosNovos::Salas,
         "<S><Sala><Nome>A</Nome><Codigo>12</Codigo><Sigla>A</Sigla></Sala>"
         "<Sala><Nome>B</Nome><Codigo> 012 </Codigo><Sigla>B</Sigla></Sala>"
         "<Sala><Nome>C</Nome><Codigo>-3</Codigo><Sigla>C</Sigla></Sala>"
         "<Sala><Nome></Nome><Codigo>4</Codigo><Sigla>D</Sigla></Sala></S>",
         1},
        {CRegistosNovos::Disciplinas,
         "<D><Disciplina><Codigo>D1</Codigo><Sigla></Sigla><Nome>Um</Nome></Disciplina>"
         "<Disciplina><Codigo>D2</Codigo><Sigla> </Sigla><Nome>Dois</Nome></Disciplina>"
         "<Disciplina><Codigo>D3</Codigo><Sigla></Sigla><Nome></Nome></Disciplina>"
         "<Disciplina><Codigo>D4</Codigo><Sigla>X</Sigla><Nome/></Disciplina>"
         "<Disciplina><Codigo>D5</Codigo><Sigla>x</Sigla><Nome/></Disciplina></D>",
         2},
        {CRegistosNovos::Cursos,
         "<C><Curso><Codigo>K1</Codigo><Sigla>A</Sigla><Nome/></Curso>"
         "<Curso><Codigo>K2</Codigo><Sigla>A</Sigla><Nome/></Curso>"
         "<Curso><Codigo>k1</Codigo><Sigla>a</Sigla><Nome/></Curso>"
         "<Curso><Codigo>K3</Codigo><Sigla>B</Sigla></Curso></C>",
         2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml.constData());
        CXmlDocumento documento;
        ASSERT_TRUE(documento.CarregaTexto(c.xml, razao));
        CRegistosNovos codigos = CRegistosNovos::Digitalis(tab.get(), 1);
        EXPECT_TRUE(codigos.ContaCodigos(c.tipo, documento.Raiz(), razao));
        EXPECT_EQ(codigos.GetNovos(c.tipo), c.novos);
    }
}

namespace {

// A store whose rebuild fails: the box of a refused read becomes a database exception that ends
// the build (the load itself shows a table's read error and goes on).
class FalhaNaReconstrucao : public CMessageHandler {
public:
    // The box of a read the database's authorizer refused.
    static QString Recusa() { return CADODatabase::TextoErro(SQLITE_AUTH, QString()); }
    explicit FalhaNaReconstrucao(std::shared_ptr<CMessageHandler> seguinte)
        : m_Seguinte(std::move(seguinte)) {}
    void ShowError(const QString& texto) override {
        if (texto.startsWith(Recusa()))
            throw CADOException(SQLITE_AUTH, texto.trimmed());
        m_Seguinte->ShowError(texto);
    }
    int Ask(const QString& texto, int botoes) override { return m_Seguinte->Ask(texto, botoes); }
    void ShowBox(const QString& texto, const QString& titulo, int icone) override {
        m_Seguinte->ShowBox(texto, titulo, icone);
    }

private:
    std::shared_ptr<CMessageHandler> m_Seguinte;
};

} // namespace

// The open term's model that cannot be built again once the import has committed (here: the
// lessons' durations refused to any read outside a transaction): the box says why, and the term
// is read again from the file, or, when that fails too, no term is left open.
TEST_F(Importacao, ATermThatCannotBeBuiltAgainAfterTheImportIsReloadedOrClosed) {
    struct Caso {
        const char* descricao;
        int recusas;
        bool aberta;
    };
    for (const Caso& c : {Caso{"fails once", 1, true}, Caso{"fails always", 1000, false}}) {
        SCOPED_TRACE(c.descricao);
        tab = Abre();
        recorder->errors.clear();
        sqlite3* db = tab->GetDatabase()->GetHandle();
        struct Recusa {
            sqlite3* db;
            int restantes;
        } recusa{db, c.recusas};
        sqlite3_set_authorizer(
            db,
            [](void* dados, int accao, const char* tabela, const char*, const char*, const char*) {
                auto* r = static_cast<Recusa*>(dados);
                // Inside the import's transaction the reads pass; after its commit they are refused.
                if (accao != SQLITE_READ || qstrcmp(tabela, "DuracaoAulas") != 0 || r->restantes <= 0 ||
                    !sqlite3_get_autocommit(r->db))
                    return SQLITE_OK;
                --r->restantes;
                return SQLITE_DENY;
            },
            &recusa);
        const auto anterior =
            CMessageHandler::Install(std::make_shared<FalhaNaReconstrucao>(recorder.handler));
        EXPECT_TRUE(Nonio(1));
        CMessageHandler::Install(anterior);
        sqlite3_set_authorizer(db, nullptr, nullptr);
        ASSERT_EQ(recorder->errors.size(), 1) << recorder->errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(recorder->errors[0].startsWith(
            QStringLiteral("Erro ao carregar a época T1 depois da importação da plataforma NONIO.  ") +
            FalhaNaReconstrucao::Recusa()))
            << recorder->errors[0].toStdString();
        EXPECT_EQ(recorder->errors[0].endsWith(QStringLiteral("Nenhuma época ficou aberta.")), !c.aberta);
        // The import stays written.
        EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=1")), 3);
        if (c.aberta) {
            ASSERT_NE(tab->GetEpoca(), nullptr);
            EXPECT_EQ(MemoriaActual(), MemoriaNova());
            EXPECT_TRUE(tab->GetSolucao()->IsBuilt());
        } else {
            EXPECT_EQ(tab->GetEpoca(), nullptr);
            EXPECT_EQ(tab->GetSolucao(), nullptr);
            // The term opens again.
            tab->AbreEpoca(1);
            ASSERT_NE(tab->GetSolucao(), nullptr);
            EXPECT_EQ(MemoriaActual(), MemoriaNova());
        }
    }
}

// The reasons of a failed import, as the box's second text.
TEST_F(Importacao, AFailedImportSaysWhy) {
    struct Caso {
        const char* descricao;
        QByteArray horario;
        QString razao;
    };
    const Caso casos[] = {
        {"no institution", "<Horario/>", QStringLiteral("O ficheiro não tem o elemento \"Instituicao\".")},
        {"no period", "<Horario><Instituicao><HoraInicio>8:00</HoraInicio></Instituicao></Horario>",
         QStringLiteral("O elemento \"Instituicao\" não tem \"Slot\".")},
        {"a period that is no time", "<Horario><Instituicao><Slot>cinquenta</Slot></Instituicao></Horario>",
         QStringLiteral("O valor \"cinquenta\" de \"Slot\" não é uma hora.")},
        {"no end of the day",
         "<Horario><Instituicao><Slot>0:50</Slot><HoraInicio>8:00</HoraInicio></Instituicao></Horario>",
         QStringLiteral("O elemento \"Instituicao\" não tem \"HoraFim\".")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        recorder->errors.clear();
        const QString horario = Ficheiro(QStringLiteral("bad-horario.xml"), c.horario);
        EXPECT_FALSE(
            CImportacaoXml(tab.get(), CImportacaoXml::Digitalis).Importa(tab->GetEpoca(1), {horario}, erros));
        EXPECT_EQ(
            Caixas(),
            QStringList{QStringLiteral("Erro na leitura do ficheiro XML: bad-horario.xml.  ") + c.razao});
    }

    // A database that cannot be written: the box of the mapping tables with the reason, nothing read.
    recorder->errors.clear();
    const QStringList antes = Tudo();
    tab->GetDatabase()->SetReadOnly(true);
    tab->GetDatabase()->Open();
    EXPECT_FALSE(Nonio(2));
    EXPECT_EQ(Caixas(),
              QStringList{QStringLiteral("Erro ao criar as tabelas para a importação da plataforma NONIO! "
                                         "A base de dados está aberta só para leitura.")});
    EXPECT_EQ(Tudo(), antes);
}
