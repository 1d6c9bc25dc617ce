#include "StoreFixture.h"

#include "support/OutroUtilizador.h"

#include "DemoSchool.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"
#include "model/LessonType.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/CustoSolucao.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/UserException.h"

#include "db/ADOXCatalog.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <stdexcept>
#include <unistd.h>

namespace {

using LoadTest = StoreFixture;

TEST_F(LoadTest, WrongVersionIsRefusedAndNoStoreIsMade) {
    Exec("UPDATE Definicoes SET Versao=?", {17});
    EXPECT_THROW(Abre(), CUserException);
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Versão incorrecta da base dados.  ")});
}

// A mistyped name must not open the school's default database, nor create anything: a file
// named on the command line is that file or an error.
TEST_F(LoadTest, ANamedFileThatDoesNotExistIsRefusedAndNothingIsCreated) {
    const QString pasta = QFileInfo(school.path).absolutePath(); // holds a good "Orvo.mdb"
    QTemporaryDir vazia;
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        recorder->errors.clear();
        EXPECT_THROW(TabHora(vazia.filePath("nada.mdb"), pasta, multi), CUserException);
        ASSERT_EQ(recorder->errors.size(), 1);
        EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("não existe")))
            << recorder->errors[0].toStdString();
        EXPECT_TRUE(QDir(vazia.path()).isEmpty());
    }
    recorder->errors.clear();
    EXPECT_THROW(TabHora(vazia.path(), pasta), CUserException);
    EXPECT_EQ(Mensagens(QStringLiteral("não é um ficheiro")), 1);
}

// Without a name and without "Orvo.mdb" in the data folder or the current one, the message
// names the file looked for in the data folder, in the system's words.
TEST_F(LoadTest, AMissingDefaultDatabaseIsNamedAndNothingIsCreated) {
    QTemporaryDir vazia;
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(vazia.path()));
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        recorder->errors.clear();
        EXPECT_THROW(TabHora(QString(), vazia.filePath("dados"), multi), CUserException);
        ASSERT_EQ(recorder->errors.size(), 1);
        EXPECT_TRUE(recorder->errors[0].startsWith(
            QStringLiteral("A base de dados \"%1\" não existe.").arg(vazia.filePath("dados/Orvo.mdb"))))
            << recorder->errors[0].toStdString();
        // The box says how a school begins there.
        EXPECT_TRUE(recorder->errors[0].contains(
            QStringLiteral("orvo-demo --empty \"%1\"").arg(vazia.filePath("dados/Orvo.mdb"))))
            << recorder->errors[0].toStdString();
        EXPECT_TRUE(QDir(vazia.path()).isEmpty());
    }
    QDir::setCurrent(antes);
}

TEST_F(LoadTest, TheCommandLineNamesTheFileElseTheDataFolderHoldsIt) {
    const QFileInfo ficheiro(school.path);
    // A quoted path to an existing file: its folder and name are held apart.
    TabHora citado(QLatin1Char('"') + school.path + QLatin1Char('"'), QStringLiteral("/nenhures"));
    EXPECT_EQ(citado.GetNomeFicheiroBD(), "Orvo.mdb");
    EXPECT_EQ(citado.GetPastaBD(), ficheiro.absolutePath());
    // No name: "Orvo.mdb" in the data folder.
    TabHora omissao(QString(), ficheiro.absolutePath() + QLatin1Char('/'));
    EXPECT_EQ(omissao.GetPastaBD(), ficheiro.absolutePath());
    ASSERT_NE(omissao.GetEpoca(), nullptr);
}

// The bytes of a file, with whatever journal files lie beside it.
QByteArray Conteudo(const QString& caminho) {
    QByteArray tudo;
    for (const char* sufixo : {"", "-wal", "-shm", "-journal"}) {
        QFile f(caminho + QLatin1String(sufixo));
        if (f.open(QIODevice::ReadOnly))
            tudo += QByteArray(sufixo) + ':' + f.readAll();
    }
    return tudo;
}

// A file the store refuses (not a database, another program's database, another version)
// comes back exactly as it was.
TEST_F(LoadTest, AFileThatIsNoSchoolDatabaseIsRefusedUnchanged) {
    QTemporaryDir pasta;
    auto escreve = [&](const char* nome, const QByteArray& bytes) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    };
    const QString alheia = pasta.filePath(QStringLiteral("alheia.db"));
    {
        CADODatabase db;
        CADOXCatalog().CreateDatabase(alheia);
        db.Open(alheia);
        db.Execute(QStringLiteral("PRAGMA journal_mode=delete"));
        db.Execute(QStringLiteral("CREATE TABLE Notas (Texto TEXT)"));
    }
    school.db->Execute(QStringLiteral("UPDATE Definicoes SET Versao=17"));
    school.db->Close();
    for (const QString& caminho :
         {escreve("vazio.mdb", QByteArray()), escreve("texto.mdb", "não é SQL\n"), alheia, school.path}) {
        SCOPED_TRACE(caminho.toStdString());
        const QByteArray antes = Conteudo(caminho);
        for (bool multi : {false, true})
            EXPECT_THROW(TabHora(caminho, pasta.path(), multi), CUserException);
        EXPECT_EQ(Conteudo(caminho), antes);
    }
}

QString ModoJournal(const QString& caminho) {
    CADODatabase db;
    db.SetReadOnly(true);
    db.Open(caminho);
    return db.GetFileJournalMode();
}

// One user keeps the file's journal (a shared file in the rollback journal stays so); several
// users switch a WAL file to the rollback journal.
TEST_F(LoadTest, OpeningKeepsARollbackJournalAndNetworkedUseLeavesWal) {
    school.db->Close();
    EXPECT_EQ(ModoJournal(school.path), "wal");
    { TabHora(school.path, QDir::tempPath(), true); }
    EXPECT_EQ(ModoJournal(school.path), "delete");
    { TabHora(school.path, QDir::tempPath(), false); }
    EXPECT_EQ(ModoJournal(school.path), "delete");
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

namespace {

// The one box of a file this user may not write: it says why.
bool SoAvisoDePermissao(const QStringList& caixas, const QString& caminho) {
    return caixas == QStringList{QStringLiteral("A base de dados \"%1\" foi aberta só para leitura: este "
                                                "utilizador não tem permissão para escrever no ficheiro.\n"
                                                "Nenhuma alteração pode ser gravada nela.")
                                     .arg(QDir::toNativeSeparators(caminho))};
}

} // namespace

// A database in a folder that cannot be written is still loaded (and reported), read only, and the
// user is told why. Root
// writes anyway, so a root test drops to "nobody" in the child that tries.
TEST_F(LoadTest, ADatabaseInAFolderThatCannotBeWrittenIsLoadedReadOnly) {
    school.db->Close();
    const QString pasta = QFileInfo(school.path).absolutePath();
    const auto leitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto entrada = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(school.path, leitura));
    ASSERT_TRUE(QFile::setPermissions(pasta, leitura | entrada));
    const QByteArray antes = Conteudo(school.path);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                std::_Exit(9);
            int codigo = 0;
            try {
                TabHora tab(school.path, QDir::tempPath());
                codigo = tab.GetEpoca() && tab.GetSolucao() ? 0 : 3;
            } catch (...) {
                codigo = 4;
            }
            if (!SoAvisoDePermissao(recorder->errors, school.path)) {
                std::fprintf(stderr, "%s\n", qPrintable(recorder->errors.join(QLatin1Char('|'))));
                codigo = 5;
            }
            std::fflush(stderr);
            std::_Exit(codigo);
        },
        ::testing::ExitedWithCode(0), "");
    QFile::setPermissions(pasta, leitura | entrada | QFileDevice::WriteOwner);
    QFile::setPermissions(school.path, leitura | QFileDevice::WriteOwner);
    EXPECT_EQ(Conteudo(school.path), antes);
}

// A second user reads (reports) a database in WAL mode that only its owner may write, in a folder
// both may write: the read leaves no "-wal" or "-shm" file of that user beside it, and the
// owner's next save works.
TEST_F(LoadTest, AReaderWhoCannotWriteTheFileLeavesNothingBesideItForTheOwner) {
    school.db->Close();
    const QString pasta = QFileInfo(school.path).absolutePath();
    ASSERT_TRUE(QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther));
    const auto soLeitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // As root the owner is "daemon" and the reader "nobody"; otherwise the test's own user, who
    // cannot write the file while it reads it.
    const bool root = ::geteuid() == 0;
    const uid_t dono = 1, leitor = 65534;
    if (root)
        ASSERT_EQ(::chown(QFile::encodeName(school.path).constData(), dono, dono), 0);
    else
        ASSERT_TRUE(QFile::setPermissions(school.path, soLeitura));
    auto aoLado = [&] {
        QStringList ficheiros = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
        ficheiros.removeAll(QStringLiteral("Orvo.mdb"));
        return ficheiros;
    };

    ComoUtilizadorNoFilho(leitor, [&] {
        TabHora tab(school.path, QDir::tempPath());
        if (!tab.GetEpoca() || !tab.GetSolucao() || !tab.GetDatabase()->IsReadOnly())
            return 3;
        return SoAvisoDePermissao(recorder->errors, school.path) ? 0 : 5;
    });
    EXPECT_EQ(aoLado(), QStringList());

    if (!root) {
        ASSERT_TRUE(QFile::setPermissions(school.path, soLeitura | QFileDevice::WriteOwner));
    }
    ComoUtilizadorNoFilho(dono, [&] {
        TabHora tab(school.path, QDir::tempPath());
        if (tab.GetDatabase()->IsReadOnly())
            return 3;
        const int nova = tab.CopiaEpocaNova(1, QStringLiteral("T2"), 45000.0);
        if (!recorder->errors.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(recorder->errors.join(QLatin1Char('|'))));
        return nova > 0 && recorder->errors.isEmpty() ? 0 : 5;
    });
    school.db->Open(school.path);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla = 'T2'")), 1);
}

TEST_F(LoadTest, OpensTheTermOfDefinicoesWithNamesRecordsAndModel) {
    auto tab = Abre();
    ASSERT_NE(tab->GetEpoca(), nullptr);
    EXPECT_EQ(tab->GetEpoca()->GetSigla(), "T1");
    EXPECT_EQ(tab->GetEpoca()->GetNomeDia(5), "D5");
    EXPECT_EQ(tab->GetEpoca()->GetNumHorasMarcadas(), 6);
    EXPECT_EQ(tab->GetEpoca()->GetNomeHoraExtra(1), "Apoio");
    EXPECT_EQ(tab->GetNomeFicheiroBD(), "Orvo.mdb");
    EXPECT_EQ(tab->GetTurmas().size(), 1u);
    EXPECT_EQ(tab->GetProfessores().size(), 2u);
    ASSERT_NE(tab->GetSolucao(), nullptr);
    TurmaHorario* turma = tab->GetTurmaHorario("7A");
    ASSERT_NE(turma, nullptr);
    ASSERT_EQ(turma->GetNumDiscs(), 2);
    DiscAtrib* mat = turma->GetDiscAtrib(0);
    EXPECT_EQ(mat->GetSiglaDisciplina(), "MAT");
    EXPECT_EQ(mat->GetDuracoes(), (std::vector<unsigned>{2, 2, 1}));
    ASSERT_EQ(mat->GetNumProfessores(), 1);
    EXPECT_EQ(mat->GetProfessores().front()->GetNumero(), 1);
    EXPECT_EQ(tab->GetSolucao()->GetSalas().size(), 2u);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join('\n').toStdString();
}

TEST_F(LoadTest, TermsAndWeeksLoadInStartDateThenSiglaOrder) {
    Epoca(3, "B", QDate(2024, 1, 8), 0, 5, 6);
    Epoca(2, "A", QDate(2024, 1, 8), 0, 5, 6);
    Epoca(4, "Z", QDate(2023, 9, 1), 0, 5, 6);
    Epoca(11, "S2", QDate(2024, 9, 23), 1, 5, 6);
    Epoca(10, "S1", QDate(2024, 9, 16), 1, 5, 6);
    auto tab = Abre();
    QStringList siglas;
    for (const auto& e : tab->GetEpocas())
        siglas << e->GetSigla();
    EXPECT_EQ(siglas, (QStringList{"Z", "A", "B", "T1"}));
    const TEpoca* t1 = tab->GetEpoca(1);
    ASSERT_EQ(t1->GetSemanas().size(), 2u);
    EXPECT_EQ(t1->GetSemanas().front()->GetSigla(), "S1");
}

TEST_F(LoadTest, EpocaInicioNamingAWeekMakesTheWeekCurrent) {
    Epoca(10, "Semana_01", QDate(2024, 9, 16), 1, 5, 6);
    Exec("UPDATE Definicoes SET EpocaInicio=?", {10});
    auto tab = Abre();
    ASSERT_NE(tab->GetEpoca(), nullptr);
    EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 10);
    EXPECT_TRUE(tab->GetEpoca()->IsSemana());
    EXPECT_EQ(tab->GetEpoca(), tab->GetEpoca(1)->GetSemana(10, 1));
}

TEST_F(LoadTest, UnknownEpocaInicioLeavesNoTermAndNoSolution) {
    Exec("UPDATE Definicoes SET EpocaInicio=?", {99});
    auto tab = Abre();
    EXPECT_EQ(tab->GetEpoca(), nullptr);
    EXPECT_EQ(tab->GetSolucao(), nullptr);
    EXPECT_EQ(tab->GetEpocas().size(), 1u);
    EXPECT_TRUE(tab->GetTurmas().empty());
    // The store still opens a term on request.
    tab->AbreEpoca(1);
    ASSERT_NE(tab->GetSolucao(), nullptr);
    EXPECT_NE(tab->GetTurmaHorario("7A"), nullptr);
    // An unknown term leaves the open term and its solution as they were.
    const CSolucaoHorario* solucao = tab->GetSolucao();
    tab->AbreEpoca(99);
    EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
    EXPECT_EQ(tab->GetSolucao(), solucao);
}

TEST_F(LoadTest, ReferenceRowsWithUnknownLinks) {
    Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Grupo"});
    // Teachers are read in Codigo order: the unknown group comes first and must not stop the rest.
    Linha("Docentes", "Numero Codigo Nome Categoria IDGrupo", {3, "AA", "Carla Dias", "C", 77});
    Linha("Docentes", "Numero Codigo Nome Categoria IDGrupo", {4, "AB", "Duarte Reis", "C", 1});
    Linha("Docentes", "Numero Codigo Nome Categoria", {5, "AC", "Eva Luz", "X"});
    Linha("Salas", "Sigla Tipo Capacidade", {"S9", "Y", 10});
    Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica Tipo_Sala_Pratica",
          {"FQ", "Física", 0, 1, "N", "LAB"});
    auto tab = Abre();
    ASSERT_NE(tab->GetProfessor(3), nullptr);
    EXPECT_EQ(tab->GetProfessor(3)->GetGrupo(), nullptr);
    ASSERT_NE(tab->GetProfessor(4), nullptr);
    EXPECT_NE(tab->GetProfessor(4)->GetGrupo(), nullptr);
    EXPECT_EQ(tab->GetProfessor(5), nullptr);
    EXPECT_EQ(tab->GetSala("S9"), nullptr);
    ASSERT_NE(tab->GetDisciplina("FQ"), nullptr);
    // No theory lessons: no theory room type and no message about it.
    EXPECT_EQ(tab->GetDisciplina("FQ")->GetTipoTeorica(), nullptr);
    const QStringList esperadas{
        "Docente  Carla Dias  pertence a grupo desconhecido.",
        "Docente  Eva Luz  com categoria desconhecida.",
        "Tipo de Sala desconhecido:  Y ",
        "Disciplina FQ com tipo de sala Prática desconhecido. LAB  ",
    };
    EXPECT_EQ(recorder->errors, esperadas);
}

TEST_F(LoadTest, KeyedProblemsAreShownOncePerBuild) {
    // A class that does not exist, named by assignments, durations, teachers and lessons.
    Atribuicao("9Z", "MAT", {1, 1});
    Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
          {1, "9Z", "MAT", "Teo", 0, 1, 100});
    Aula("9Z", "MAT", 1, 1);
    // An unknown subject of one class, named again by its durations and lessons; a lesson type
    // its subject has no room for.
    Atribuicao("7A", "GEO", {1, 1});
    Aula("7A", "GEO", 2, 2);
    Linha("AtribuicaoDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax NumAulas",
          {1, "7A", "MAT", "Lab", 0, 2, 1});
    Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
          {1, "7A", "MAT", "Lab", 0, 1, 2});
    // An unknown teacher named twice.
    for (const char* disc : {"MAT", "POR"})
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, "7A", disc, "Teo", 0, 42, 50});
    auto tab = Abre();
    EXPECT_EQ(Mensagens("Turma: 9Z inexistente. Tem disciplinas atribuidas."), 1);
    EXPECT_EQ(Mensagens("9Z"), 1);
    EXPECT_EQ(Mensagens("Disciplina: GEO (T) atribuida à turma 7A mas inexistente."), 1);
    EXPECT_EQ(Mensagens("GEO"), 1);
    EXPECT_EQ(Mensagens("Disciplina: MAT (L) atribuida à turma 7A mas com tipo de aula inexistente."), 1);
    EXPECT_EQ(Mensagens("MAT (L)"), 1);
    EXPECT_EQ(Mensagens("Docente atribuido à disciplina: "), 1);
    EXPECT_EQ(recorder->errors.size(), 4) << recorder->errors.join('\n').toStdString();
    EXPECT_EQ(tab->GetTurmaHorario("7A")->GetNumDiscs(), 2);
    // Each build has its own report list.
    tab->ConstroiModelo(1);
    EXPECT_EQ(Mensagens("Turma: 9Z inexistente. Tem disciplinas atribuidas."), 2);
}

TEST_F(LoadTest, MissingDurationsArePaddedWithZeroAndReportedOnce) {
    // GEO: 3 lessons, 4 hours, one duration stored; POR: 4 lessons, two durations stored.
    Disciplina("GEO");
    Atribuicao("7A", "GEO", {2});
    Exec("UPDATE AtribuicaoDisciplinas SET NumAulas=3, HorasMax=4 WHERE Disciplina=?", {"GEO"});
    Exec("UPDATE AtribuicaoDisciplinas SET NumAulas=4 WHERE Disciplina=?", {"POR"});
    auto tab = Abre();
    EXPECT_EQ(tab->GetTurmaHorario("7A")->FindDiscNum("GEO", LessonType(1), 0)->GetDuracoes(),
              (std::vector<unsigned>{2, 0, 0}));
    EXPECT_EQ(tab->GetTurmaHorario("7A")->FindDiscNum("POR", LessonType(1), 0)->GetDuracoes(),
              (std::vector<unsigned>{1, 1, 0, 0}));
    EXPECT_EQ(Mensagens("mal definidas"), 2);
    EXPECT_EQ(Mensagens("Disciplina: GEO (T) da turma 7A tem as durações das aulas mal definidas."), 1);
}

TEST_F(LoadTest, StoredLessonsReachClassAssignmentTeacherAndRoom) {
    Aula("7A", "MAT", 2, 3, "S1", 1);
    Aula("7A", "MAT", 2, 4, "S1", 1);
    Aula("7A", "POR", 4, 1, "SX");
    Aula("7A", "POR", 4, 2);
    auto tab = Abre();
    TurmaHorario* turma = tab->GetTurmaHorario("7A");
    DiscAtrib* mat = turma->FindDiscNum("MAT", LessonType(1), 0);
    EXPECT_EQ(mat->GetTemposColocados(), 2);
    EXPECT_TRUE(turma->GetGrelha()->IsAulaFixa(2, 3));
    ASSERT_NE(tab->GetSalaHorario("S1")->GetAulas(2, 4), nullptr);
    EXPECT_EQ(tab->GetProfessorHorario(1)->GetAulas(2, 3)->size(), 1u);
    EXPECT_EQ(turma->GetAulas(4, 1)->size(), 1u);
    EXPECT_EQ(
        Mensagens("Sala: SX inexistente atribuida a aula(s) da turma: 7A. Aula(s) inserida(s) sem sala."), 1);
    EXPECT_EQ(recorder->errors.size(), 1);
}

TEST_F(LoadTest, LessonsOutsideTheGridAreReportedOncePerCellAndLeftOut) {
    Aula("7A", "MAT", 6, 1);
    Aula("7A", "POR", 6, 1);
    Aula("7A", "MAT", 1, 7);
    Aula("7A", "POR", 1, 1);
    auto tab = Abre();
    EXPECT_EQ(Mensagens("Aula fora da grelha horária: 7A, dia 6, hora 1."), 1);
    EXPECT_EQ(Mensagens("Aula fora da grelha horária: 7A, dia 1, hora 7."), 1);
    EXPECT_EQ(recorder->errors.size(), 2);
    EXPECT_EQ(tab->GetTurmaHorario("7A")->GetGrelha()->GetNumAulasColocadas(), 1);
}

// Rows that would count a lesson twice or beyond its assignment are reported once and left out:
// no count of lessons placed or to place goes wrong, and reloading the term says nothing again.
TEST_F(LoadTest, LessonRowsThatCannotStandAreReportedOnceAndLeftOut) {
    // A file written by another tool, whose lesson table has no key.
    Exec("DROP TABLE Aulas");
    Exec(
        "CREATE TABLE Aulas (NumEpoca INTEGER, Turma TEXT, Disciplina TEXT, TipoAula TEXT, NumTurno INTEGER, "
        "Dia INTEGER, Hora INTEGER, Sala TEXT, Fixa INTEGER)");
    Aula("7A", "MAT", 2, 3);
    Aula("7A", "MAT", 2, 3); // the same lesson hour again
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {1, "7A", "MAT", "Teo", 0, 2, 4.5, "", 0}); // not a whole hour
    for (int h = 1; h <= 3; ++h)
        Aula("7A", "POR", 3, h); // POR has 2 time units a week
    auto tab = Abre();
    EXPECT_EQ(Mensagens("Aula repetida: 7A, MAT (T), dia 2, hora 3. Ignorada."), 1);
    EXPECT_EQ(Mensagens("Aula com dia ou hora não inteiros: 7A, MAT (T), dia 2, hora 4. Ignorada."), 1);
    EXPECT_EQ(Mensagens("Aula a mais para a carga da disciplina: 7A, POR (T), dia 3, hora 3. Ignorada."), 1);
    EXPECT_EQ(recorder->errors.size(), 3);
    TurmaHorario* turma = tab->GetTurmaHorario("7A");
    EXPECT_EQ(turma->GetGrelha()->GetNumAulasColocadas(), 3);
    for (const DiscAtrib* disc : turma->GetDiscAtribs())
        EXPECT_GE(disc->GetTemposPorColocar(), 0) << disc->GetDescricao().toStdString();
    EXPECT_EQ(turma->FindDiscNum("MAT", LessonType(1), 0)->GetTemposPorColocar(), 4);
    EXPECT_EQ(turma->FindDiscNum("POR", LessonType(1), 0)->GetTemposPorColocar(), 0);

    // The reloads of a batch run read the same rows and say nothing more.
    tab->RecarregaAulas();
    EXPECT_TRUE(tab->CarregaAulasSolucao(tab->GetSolucao(), 1));
    EXPECT_EQ(recorder->errors.size(), 3);
    EXPECT_EQ(turma->GetGrelha()->GetNumAulasColocadas(), 3);
}

// An assignment row whose division is no whole number reads as division 0 beside the real one:
// two assignments under one key made the module build loop for ever. Such rows, and rows whose
// lessons or weekly hours no week can hold, are reported once and left out.
TEST_F(LoadTest, AssignmentRowsThatNoWeekCanHoldAreReportedOnceAndLeftOut) {
    Aula("7A", "MAT", 2, 3);
    Aula("7A", "MAT", 2, 4);
    const auto linha = [&](const char* disc, const QVariant& divisao, const QVariant& horas,
                           const QVariant& aulas) {
        Linha("AtribuicaoDisciplinas",
              "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
              {1, "7A", disc, "Teo", divisao, horas, 25, aulas, 0});
    };
    linha("MAT", 0.5, 5, 3);
    linha("MAT", "0a", 5, 3);
    Disciplina("GEO");
    Disciplina("ING");
    Disciplina("FIS");
    Disciplina("HIS");
    linha("GEO", 0, 1e9, 1);          // 5 x 6 cells a week
    linha("ING", 0, 2, -3);           // a negative lesson count
    linha("FIS", 0, 2, 5000000000.0); // beyond int
    linha("HIS", 0, -2, 1);
    auto tab = Abre();
    const QStringList esperadas{
        "Disciplina: FIS (T) atribuida à turma 7A com número de aulas inválido (5000000000). Ignorada.",
        "Disciplina: GEO (T) atribuida à turma 7A com horas semanais inválidas (1000000000). Ignorada.",
        "Disciplina: HIS (T) atribuida à turma 7A com horas semanais inválidas (-2). Ignorada.",
        "Disciplina: ING (T) atribuida à turma 7A com número de aulas inválido (-3). Ignorada.",
        "Disciplina: MAT (T) atribuida à turma 7A com divisão inválida (0.5). Ignorada.",
        "Disciplina: MAT (T) atribuida à turma 7A com divisão inválida (0a). Ignorada.",
    };
    EXPECT_EQ(Caixas(), esperadas);
    TurmaHorario* turma = tab->GetTurmaHorario("7A");
    ASSERT_NE(turma, nullptr);
    EXPECT_EQ(turma->GetNumDiscs(), 2);
    const DiscAtrib* mat = turma->FindDiscNum("MAT", LessonType(1), 0);
    EXPECT_EQ(mat->GetTemposColocados(), 2);
    EXPECT_EQ(mat->GetTemposPorColocar(), 3);
    // The module build ends: the placed block and the two lessons still to place.
    EXPECT_EQ(tab->GetSolucao()->GetNumModulos(), 5);
}

// An assignment row left out takes its durations, teachers, lessons and forbidden hours with it:
// the one box says why, and none follows saying that the subject is not assigned to the class.
// The forbidden hours of a subject that was never assigned are still said.
TEST_F(LoadTest, AnAssignmentLeftOutIsTheOnlyBoxAboutItsSubject) {
    Exec("UPDATE AtribuicaoDisciplinas SET NumAulas=500 WHERE Disciplina='POR'");
    Aula("7A", "POR", 3, 1);
    for (const char* disc : {"POR", "ING"})
        Linha("ProibicaoDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao Dia Hora TipoHora",
              {1, "7A", disc, "Teo", 0, 4, 2, 0});
    auto tab = Abre();
    EXPECT_EQ(Caixas(),
              (QStringList{
                  "Disciplina: POR (T) atribuida à turma 7A com número de aulas inválido (500). Ignorada.",
                  "Disciplina atribuida:  ING  inexistente. Tem horas proibidas.",
              }));
    const TurmaHorario* turma = tab->GetTurmaHorario("7A");
    ASSERT_NE(turma, nullptr);
    EXPECT_EQ(turma->GetNumDiscs(), 1);

    // The reload of a run says nothing more.
    recorder->errors.clear();
    tab->RecarregaAulas();
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join('\n').toStdString();
}

// Time units per hour beyond what the week holds, and a lesson longer than a day, would overflow
// the counts in time units ("-747324309504 por colocar"): reported, and the term counts with 1,
// the duration is left out.
TEST_F(LoadTest, TimeUnitsAndDurationsBeyondTheWeekAreReportedAndNoCountGoesNegative) {
    Exec("UPDATE Epocas SET Tempos_Hora=? WHERE NumEpoca=1", {1e9});
    Exec("UPDATE DuracaoAulas SET DuracaoAula=? WHERE Disciplina='MAT' AND NumAula=2", {2147483647});
    Exec("UPDATE DuracaoAulas SET DuracaoAula=? WHERE Disciplina='POR' AND NumAula=2", {-1});
    auto tab = Abre();
    const QStringList esperadas{
        "Época: T1 com Tempos_Hora inválido (1000000000). Usado 1.",
        "Disciplina: MAT (T) da turma 7A com duração de aula inválida (2147483647). Ignorada.",
        "Disciplina: MAT (T) da turma 7A tem as durações das aulas mal definidas.",
        "Disciplina: POR (T) da turma 7A com duração de aula inválida (-1). Ignorada.",
        "Disciplina: POR (T) da turma 7A tem as durações das aulas mal definidas.",
    };
    EXPECT_EQ(Caixas(), esperadas);
    EXPECT_DOUBLE_EQ(tab->GetEpoca()->GetTempos_Hora(), 1.0);
    const TurmaHorario* turma = tab->GetTurmaHorario("7A");
    EXPECT_EQ(turma->FindDiscNum("MAT", LessonType(1), 0)->GetDuracoes(), (std::vector<unsigned>{2, 1, 0}));
    for (const DiscAtrib* disc : turma->GetDiscAtribs())
        EXPECT_GE(disc->GetTemposPorColocar(), 0) << disc->GetDescricao().toStdString();
    EXPECT_EQ(turma->GetTemposPorColocar(), 4);
    EXPECT_GE(tab->GetSolucao()->CalculaCusto(), 0.0);
}

// Two stored lessons of one class in one cell become one composite module when the term is built,
// which the overlap criterion counts as one lesson: the clash is reported at load. Divisions of the
// class and assignments of one subject group are taught apart and may share a cell.
TEST_F(LoadTest, StoredLessonsOfOneClassInOneCellAreReportedUnlessTaughtApart) {
    Disciplina("FQ");
    Disciplina("CN");
    for (const char* disc : {"FQ", "CN"})
        for (int divisao : {1, 2}) {
            Linha("AtribuicaoDisciplinas",
                  "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
                  {1, "7A", disc, "Teo", divisao, 2, 12, 1, 0});
            Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
                  {1, "7A", disc, "Teo", divisao, 1, 2});
        }
    const auto aula = [&](const char* disc, int divisao, int dia, int hora) {
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, "7A", disc, "Teo", divisao, dia, hora, "", 0});
    };
    Aula("7A", "MAT", 2, 3);
    Aula("7A", "POR", 2, 3); // the whole class twice
    aula("FQ", 1, 3, 1);
    aula("CN", 2, 3, 1); // two halves of the class
    aula("FQ", 2, 4, 1);
    aula("CN", 2, 4, 1); // one half twice
    auto tab = Abre();
    const QStringList esperadas{
        "Aulas sobrepostas: 7A, MAT (T) e POR (T), dia 2, hora 3.",
        "Aulas sobrepostas: 7A, CN - 2 (T) e FQ - 2 (T), dia 4, hora 1.",
    };
    EXPECT_EQ(Caixas(), esperadas);
    // The lessons stay where they were stored; a reload says nothing again.
    EXPECT_EQ(tab->GetTurmaHorario("7A")->GetAulas(2, 3)->size(), 2u);
    tab->RecarregaAulas();
    EXPECT_EQ(Caixas(), esperadas);
}

// A term whose time units per hour are 0 or missing counts with 1 and says so once.
TEST_F(LoadTest, TimeUnitsPerHourOfZeroOrNoneCountAsOne) {
    for (const QVariant& valor : {QVariant(0), QVariant()}) {
        recorder->errors.clear();
        Exec("UPDATE Epocas SET Tempos_Hora=? WHERE NumEpoca=1", {valor});
        Aula("7A", "POR", 3, 1);
        auto tab = Abre();
        EXPECT_EQ(Mensagens("Época: T1 com Tempos_Hora inválido"), 1) << valor.toString().toStdString();
        EXPECT_DOUBLE_EQ(tab->GetEpoca()->GetTempos_Hora(), 1.0);
        const DiscAtrib* por = tab->GetTurmaHorario("7A")->FindDiscNum("POR", LessonType(1), 0);
        EXPECT_EQ(por->GetTemposPorColocar(), 1);
        Exec("DELETE FROM Aulas");
    }
}

TEST_F(LoadTest, RulesAndAnnotationsReachTheTimetables) {
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 1, 1, 0});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 1, 2, 2});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "8B", 1, 2, 2});
    Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 2, 3, 3, 0});
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S2", 5, 6, 2, "Reunião"});
    Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {1, "7A", -1, 5, 1});
    Linha("AulasApoio", "NumEpoca Dia Hora HoraExtra NumDoc", {1, 5, 1, 9, 1});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 2, 1, 1.5});
    Linha("DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {1, "7A", 2, 0, 0, "S2", 3});
    auto tab = Abre();
    TurmaHorario* turma = tab->GetTurmaHorario("7A");
    EXPECT_TRUE(turma->IsProibida(1, 1));
    EXPECT_EQ(turma->GetEscolha(1, 2), 2);
    EXPECT_TRUE(tab->GetProfessorHorario(2)->IsProibida(3, 3));
    EXPECT_TRUE(tab->GetSalaHorario("S2")->GetGrelha()->GetDia(5).IsReservada(6));
    int px = 0;
    int py = 0;
    turma->GetPosicaoLegenda(px, py);
    EXPECT_EQ(px, 1);
    EXPECT_EQ(py, 5);
    EXPECT_TRUE(turma->IsAlterado());
    EXPECT_FALSE(turma->IsGravar());
    // A support lesson whose activity has no name is still placed, with code 0.
    EXPECT_NE(tab->GetProfessorHorario(1)->GetGrelhaApoio()->GetDia(5).GetAulas(1), nullptr);
    EXPECT_DOUBLE_EQ(tab->GetProfessorHorario(2)->GetHorasApoio(1), 1.5);
    EXPECT_EQ(turma->GetDirector(), tab->GetProfessorHorario(2));
    EXPECT_EQ(turma->GetOrdem(), 3);
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral("Turma:  8B  inexistente. Tem horas proibidas colocadas.")});
}

TEST_F(LoadTest, GroupsAndSpacingRulesReachTheSolution) {
    Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
    Atribuicao("7B", "MAT", {2, 2, 1});
    for (const char* turma : {"7A", "7B"})
        Linha("AgrupamentoDisciplinas", "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
              {1, "G", turma, "MAT", "Teo", 0, 0});
    // Named again by a second group: reported, left out, the group stays valid with its other member.
    Linha("AgrupamentoDisciplinas", "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
          {1, "H", "7A", "MAT", "Teo", 0, 0});
    Linha("AgrupamentoDisciplinas", "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
          {1, "H", "7A", "POR", "Teo", 0, 0});
    const char* cols =
        "NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma Almoco "
        "MesmaDisciplina";
    Linha("EspacamentoDisciplinasEx", cols, {1, 1, "7A", "MAT", "Teo", 0, 1, 0, 0, 0, 0});
    Linha("EspacamentoDisciplinasEx", cols, {1, 1, "7A", "POR", "Teo", 0, 1, 2, 0, 0, 0});
    Linha("EspacamentoDisciplinasEx", cols, {1, 1, "7B", "MAT", "Teo", 0, 1, 0, 0, 0, 0});
    auto tab = Abre();
    const auto& grupos = tab->GetSolucao()->GetGrupos();
    ASSERT_EQ(grupos.size(), 2u);
    EXPECT_EQ(grupos[0]->GetNumMembros(), 2);
    EXPECT_EQ(grupos[1]->GetNumMembros(), 1);
    ASSERT_EQ(tab->GetSolucao()->GetEspacosDiscEx().size(), 1u);
    EXPECT_EQ(tab->GetSolucao()->GetEspacosDiscEx()[0]->GetMembros().size(), 2u);
    EXPECT_EQ(Mensagens("Grupo H: A disciplina MAT (T) da turma 7A está atribuida ao grupo G."), 1);
    EXPECT_EQ(Mensagens("Espaçamento de horas diferente na disciplina 'POR (T)' da turma '7A'."), 1);
    EXPECT_EQ(recorder->errors.size(), 2);
}

TEST_F(LoadTest, SiglaWithAnApostropheLoadsOnlyItself) {
    Linha("Turmas", "Sigla Titulo", {"7'A", "Aspas"});
    Atribuicao("7'A", "MAT", {1});
    Aula("7'A", "MAT", 3, 3, "S1");
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7'A", 2, 2, 0});
    auto tab = Abre();
    TurmaHorario* aspas = tab->GetTurmaHorario("7'A");
    ASSERT_NE(aspas, nullptr);
    EXPECT_EQ(aspas->GetGrelha()->GetNumAulasColocadas(), 1);
    EXPECT_TRUE(aspas->IsProibida(2, 2));
    EXPECT_FALSE(tab->GetTurmaHorario("7A")->IsProibida(2, 2));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join('\n').toStdString();
}

// A handler whose boxes throw: a build that meets a problem stops half-way.
class ThrowingHandler : public CMessageHandler {
public:
    void ShowError(const QString&) override { throw std::runtime_error("interrompido"); }
    int Ask(const QString&, int) override { return IDNO; }
};

TEST_F(LoadTest, ABuildThatFailsLeavesTheOpenTermAndItsSolution) {
    Epoca(2, "T2", QDate(2025, 1, 6), 0, 5, 6);
    Atribuicao("9Z", "MAT", {1}, 2);
    auto tab = Abre();
    CSolucaoHorario* solucao = tab->GetSolucao();
    auto anterior = CMessageHandler::Install(std::make_shared<ThrowingHandler>());
    EXPECT_THROW(tab->AbreEpoca(2), std::runtime_error);
    CMessageHandler::Install(anterior);
    EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
    EXPECT_EQ(tab->GetSolucao(), solucao);
    EXPECT_EQ(tab->GetTurmaHorario("7A")->GetNumDiscs(), 2);
    tab->AbreEpoca(2);
    EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 2);
    EXPECT_EQ(Mensagens("Turma: 9Z inexistente."), 1);
}

TEST_F(LoadTest, LessonsReloadIntoTheSolution) {
    Aula("7A", "POR", 1, 1);
    auto tab = Abre();
    Aula("7A", "MAT", 3, 1);
    tab->RecarregaAulas();
    TurmaHorario* turma = tab->GetTurmaHorario("7A");
    EXPECT_EQ(turma->GetGrelha()->GetNumAulasColocadas(), 2);
    EXPECT_TRUE(tab->GetSolucao()->IsBuilt());
    EXPECT_FALSE(turma->GetGrelha()->IsAlterado());
    // A lesson of an unknown class: every other lesson is placed, the solution is not built.
    Aula("9Z", "MAT", 2, 2);
    EXPECT_FALSE(tab->CarregaAulasSolucao(tab->GetSolucao(), 1));
    EXPECT_EQ(Mensagens("Turma:  9Z  inexistente. Tem aulas atribuidas."), 1);
    EXPECT_EQ(turma->GetGrelha()->GetNumAulasColocadas(), 2);
    EXPECT_FALSE(tab->GetSolucao()->IsBuilt());
}

TEST(DemoSchoolLoad, TheSmallDemoSchoolLoadsWithoutProblems) {
    ScopedMessageRecorder recorder;
    QTemporaryDir dir;
    const QString path = dir.filePath("Orvo.mdb");
    const CDemoSchool escola(CDemoSchool::ESize::Small);
    QString erro;
    ASSERT_TRUE(escola.CreateDatabase(path, true, &erro)) << erro.toStdString();
    TabHora tab(path, dir.path());
    ASSERT_NE(tab.GetSolucao(), nullptr);
    EXPECT_EQ(tab.GetSolucao()->GetTurmas().size(), escola.Classes().size());
    int atribuicoes = 0;
    int porColocar = 0;
    for (const TurmaHorario* turma : tab.GetSolucao()->GetTurmas()) {
        atribuicoes += turma->GetNumDiscs();
        for (const DiscAtrib* disc : turma->GetDiscAtribs())
            porColocar += disc->GetTemposPorColocar();
    }
    EXPECT_EQ(atribuicoes, static_cast<int>(escola.Assignments().size()));
    // The placed variant places every lesson.
    EXPECT_EQ(porColocar, 0);
    EXPECT_FALSE(tab.GetSolucao()->GetModulos().empty());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join('\n').toStdString();
    // The whole cost is the sum of the criteria; a complete timetable leaves nothing unplaced.
    std::array<double, CriterioCusto::NumCriterios> custos{};
    const double total = CalculaCustoSolucao(tab.GetSolucao(), nullptr, custos);
    double soma = 0.0;
    for (double c : custos)
        soma += c;
    EXPECT_NEAR(total, soma, 1e-9);
    EXPECT_GT(total, 0.0);
    EXPECT_EQ(custos[static_cast<size_t>(CriterioCusto::IndiceSolucao(CriterioCusto::AulasPorColocar))], 0.0);
}

} // namespace
