// The GIAE and SIGE export files, compared byte for byte with the golden files of
// tests/store/golden, and their failures.

#include "StoreFixture.h"

#include "support/Golden.h"

#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "platform/FicheiroSaida.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <map>

namespace {

const QStringList kFicheirosSIGE = {
    QStringLiteral("MicroIO_Tempos.FMM"), QStringLiteral("MicroIO_Salas.FMM"),
    QStringLiteral("MicroIO_Profs.FMM"),  QStringLiteral("MicroIO_Disciplinas.FMM"),
    QStringLiteral("MicroIO_Turmas.FMM"), QStringLiteral("MicroIO_Horarios.FMM")};

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<em falta>");
}

// Every entry of the folder, hidden ones included.
QStringList Entradas(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

std::map<QString, QByteArray> Conteudos(const QString& pasta) {
    std::map<QString, QByteArray> c;
    for (const QString& nome : Entradas(pasta))
        c[nome] = Le(QDir(pasta).filePath(nome));
    return c;
}

} // namespace

// The school of the store's fixture, made to show every field of both exports: 2 time units per
// hour (MAT of 7A has 2.5 weekly hours), hours named as periods, teachers with a 10- and a
// 9-character code, a teacher group and a class director on some records only, MAT of 7A taught
// by two teachers, classes whose siglas split in the ways GIAE expects, a lesson without room
// and support lessons.
class ExportaPlataformas : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        const char* horas[] = {"09:00 - 10:30", "10:45-12:15",   "12:30 - 13:15",
                               "14:00-14:50",   "15:00 - 15:50", "16:00-16:50"};
        for (int h = 1; h <= 6; ++h)
            Exec("UPDATE Horas SET Nomehora=? WHERE NumEpoca=1 AND Hora=?", {horas[h - 1], h});
        Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, "Direcção de Turma"});
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "500", "Matemática"});
        Exec("UPDATE Docentes SET IDGrupo=1, Grau_Academico='Mestre' WHERE Numero=1");
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {3, "ABCDEFGHIJ", "Carla Dias", "C", 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {4, "DEFGHIJKL", "Duarte Lopes", "C", 22.0});
        Lecciona("7A", "MAT", 3);
        Turma("10ºB", "MAT", 3);
        Turma("04C", "POR", 4);
        Turma("PROF", "POR", 3);
        Turma("9", "MAT", 4);
        Linha("DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {1, "7A", 2, 0, 0, "", 0});
        // Durations are in time units: 2 units an hour.
        Exec("UPDATE Epocas SET Tempos_Hora=2");
        Exec("UPDATE AtribuicaoDisciplinas SET HorasMax=HorasMax/2.0");

        Aula("7A", "MAT", 1, 1, "S1");
        Aula("7A", "MAT", 1, 2, "S1");
        Aula("7A", "POR", 2, 3);
        Aula("10ºB", "MAT", 3, 1, "S2");
        Aula("10ºB", "MAT", 3, 2, "S2");
        Aula("04C", "POR", 5, 6, "S1");
        Aula("04C", "POR", 5, 5, "S1");
        Aula("PROF", "POR", 4, 2, "S2");
        Aula("PROF", "POR", 4, 3, "S2");
        Aula("9", "MAT", 1, 5, "S1");
        Aula("9", "MAT", 1, 6, "S1");
        Linha("AulasApoio", "NumEpoca Dia Hora HoraExtra NumDoc", {1, 2, 6, 2, 3});
        Linha("AulasApoio", "NumEpoca Dia Hora HoraExtra NumDoc", {1, 5, 1, 1, 2});
    }

    void Lecciona(const char* turma, const char* disc, int docente) {
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, turma, disc, "Teo", 0, docente, 100});
    }
    // A class with one assignment of one lesson of 2 units (1 hour) by one teacher.
    void Turma(const char* sigla, const char* disc, int docente) {
        Linha("Turmas", "Sigla Titulo", {sigla, sigla});
        Atribuicao(QString::fromUtf8(sigla), QString::fromUtf8(disc), {2});
        Lecciona(sigla, disc, docente);
    }

    // Opens the store; the school loads without a box.
    void AbreEscola() {
        tab = Abre();
        ASSERT_TRUE(tab->GetSolucao());
        ASSERT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    }
    // A lesson placed in memory and not saved.
    void ColocaSemGravar() {
        TurmaHorario* turma = tab->GetTurmaHorario(QStringLiteral("7A"));
        DiscAtrib* por = turma->FindDiscNum(QStringLiteral("POR"), LessonType(1), 0);
        tab->PreencheHoras(turma, por, tab->GetSalaHorario(QStringLiteral("S2")), 4, 4, 1);
    }

    void ComparaGolden(const QString& pasta, const QString& nome) {
        ::ComparaGolden(Le(QDir(pasta).filePath(nome)), QStringLiteral(ORVO_GOLDEN_DIR), nome);
    }

    std::unique_ptr<TabHora> tab;
    QTemporaryDir pasta;
};

TEST_F(ExportaPlataformas, GiaeMatchesGoldenFileWithLessonsInMemory) {
    AbreEscola();
    ColocaSemGravar();
    ASSERT_TRUE(tab->ExportaGIAE(pasta.path()));
    ComparaGolden(pasta.path(), QStringLiteral("HORARIO.TXT"));
    EXPECT_EQ(Entradas(pasta.path()), QStringList{QStringLiteral("HORARIO.TXT")}) << "no temporary file left";
    EXPECT_TRUE(recorder->errors.isEmpty());

    const QByteArray giae = Le(pasta.filePath(QStringLiteral("HORARIO.TXT")));
    // A 10-character code is cut to 9, a 9-character one is whole; day 1 is written 2.
    EXPECT_TRUE(giae.startsWith("AS,7,A,MAT,S1,2,1\r\n"));
    EXPECT_TRUE(giae.contains("\r\nABCDEFGHI,10,B,MAT,S2,4,1\r\n"));
    EXPECT_TRUE(giae.contains("\r\nDEFGHIJKL,04,C,POR,S1,6,5\r\n"));
    EXPECT_TRUE(giae.contains("\r\nABCDEFGHI,,PROF,POR,S2,5,2\r\n"));
    EXPECT_TRUE(giae.contains("\r\nDEFGHIJKL,9,,MAT,S1,2,5\r\n"));
    // No room: two commas before the day.
    EXPECT_TRUE(giae.contains("\r\nBC,7,A,POR,,3,3\r\n"));
    // The lesson placed and not saved.
    EXPECT_TRUE(giae.contains("\r\nBC,7,A,POR,S2,5,4\r\n"));
    // Support lessons: the extra hour's name, trimmed, in Windows-1252.
    EXPECT_TRUE(giae.contains("\r\nABCDEFGHI,,,Direc\xE7\xE3o de Turma,,3,6\r\n"));
    EXPECT_TRUE(giae.contains("\r\nBC,,,Apoio,,6,1\r\n"));
    EXPECT_FALSE(giae.contains("\n\n"));
    EXPECT_FALSE(giae.startsWith("\xEF\xBB\xBF"));
}

TEST_F(ExportaPlataformas, GiaeToAFolderThatCannotBeWrittenShowsTheSystemsError) {
    AbreEscola();
    const QString inexistente = pasta.filePath(QStringLiteral("nao-existe"));
    EXPECT_FALSE(tab->ExportaGIAE(inexistente));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(recorder->errors.front(),
              QStringLiteral("Impossivel criar ficheiros de exportação para o GIAE. ") +
                  CFicheiroSaida::DescricaoErro(ENOENT));
    EXPECT_EQ(recorder->icons.front(), MB_ICONWARNING);
    EXPECT_TRUE(Entradas(pasta.path()).isEmpty());

    // A folder standing where the file goes: nothing replaced, no temporary file left.
    QDir(pasta.path()).mkdir(QStringLiteral("HORARIO.TXT"));
    EXPECT_FALSE(tab->ExportaGIAE(pasta.path()));
    ASSERT_EQ(recorder->errors.size(), 2);
    EXPECT_TRUE(recorder->errors.back().startsWith(
        QStringLiteral("Impossivel criar ficheiros de exportação para o GIAE. ")));
    EXPECT_EQ(Entradas(pasta.path()), QStringList{QStringLiteral("HORARIO.TXT")});
}

TEST_F(ExportaPlataformas, SigeMatchesGoldenFilesWithLessonsAsSaved) {
    AbreEscola();
    ColocaSemGravar();
    ASSERT_TRUE(tab->ExportaSIGE(pasta.path()));
    for (const QString& nome : kFicheirosSIGE)
        ComparaGolden(pasta.path(), nome);
    QStringList ordenados = kFicheirosSIGE;
    ordenados.sort();
    EXPECT_EQ(Entradas(pasta.path()), ordenados) << "no temporary file left";
    EXPECT_TRUE(recorder->errors.isEmpty());

    auto ficheiro = [&](int i) { return Le(pasta.filePath(kFicheirosSIGE[i])); };
    EXPECT_TRUE(ficheiro(0).startsWith("1|09:00|10:30|09:00 - 10:30\r\n2|10:45|12:15|10:45-12:15\r\n"));
    EXPECT_TRUE(ficheiro(1).startsWith("0|S1|S1|30|N|\r\n"));
    // The group's code, or a single blank.
    EXPECT_TRUE(ficheiro(2).contains("1|Ana Silva|Mestre| | | | | | | |AS|500|C\r\n"));
    EXPECT_TRUE(ficheiro(2).contains("3|Carla Dias|| | | | | | | |ABCDEFGHIJ| |C\r\n"));
    // 2.5 weekly hours at 2 units an hour.
    EXPECT_TRUE(ficheiro(3).contains("|MAT (T)|MAT| |5|0\r\n"));
    // The director's number, or a single blank.
    EXPECT_TRUE(ficheiro(4).contains("|7A|7A| | |2\r\n"));
    EXPECT_TRUE(ficheiro(4).contains("|PROF|PROF| | | \r\n"));
    const QByteArray horarios = ficheiro(5);
    // The lesson placed and not saved (7A POR, day 4, hour 4) is not there.
    EXPECT_FALSE(horarios.contains("|4|4|1|\r\n"));
    EXPECT_EQ(horarios.count("\r\n"), 13) << "11 saved lessons, two of them with two teachers";
}

TEST_F(ExportaPlataformas, SigePeriodsAreReadAsHoursAndMinutesWithoutTheLocale) {
    AbreEscola();
    const QString formato = QStringLiteral(
        "Formato dos tempos letivos não está de acordo com o sistema SIGE.\nPara exportar correctamente os "
        "tempos lectivos têm que ter o seguinte formato: 09:00 - 10:30");
    struct Caso {
        const char* nome;
        const char* linha; // null: refused with the format message
    };
    const Caso casos[] = {
        {"9:00-10:30", "1|09:00|10:30|9:00-10:30\r\n"},
        {" 8:05 -  9:50 ", "1|08:05|09:50| 8:05 -  9:50 \r\n"},
        {"23:59 - 00:00", "1|23:59|00:00|23:59 - 00:00\r\n"},
        {"09:00 10:30", nullptr},
        {"9h00-10h30", nullptr},
        {"09:00-", nullptr},
        {"24:00-25:00", nullptr},
        {"09:00-10:3", nullptr},
        {"09:00 - 10:30 - 11:00", nullptr},
        {"", nullptr},
    };
    TEpoca* epoca = tab->GetEpoca();
    QStringList nomes = epoca->GetNomesHoras();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir destino;
        recorder->errors.clear();
        nomes[0] = QString::fromUtf8(c.nome);
        epoca->SetNomesHoras(nomes);
        const bool gravou = tab->ExportaTemposSIGE(destino.path());
        if (c.linha) {
            EXPECT_TRUE(gravou);
            EXPECT_TRUE(recorder->errors.isEmpty());
            EXPECT_TRUE(Le(destino.filePath(kFicheirosSIGE[0])).startsWith(c.linha));
        } else {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(recorder->errors, QStringList{formato});
            EXPECT_TRUE(Entradas(destino.path()).isEmpty());
        }
    }
}

TEST_F(ExportaPlataformas, FailedSigeExportLeavesTheEarlierFilesAsTheyWere) {
    AbreEscola();
    ASSERT_TRUE(tab->ExportaSIGE(pasta.path()));
    const std::map<QString, QByteArray> antes = Conteudos(pasta.path());
    ASSERT_EQ(antes.size(), 6u);
    TEpoca* epoca = tab->GetEpoca();
    const QStringList nomes = epoca->GetNomesHoras();
    // A later change that the export would write, so that a partial write would show.
    tab->GetTurmaHorario(QStringLiteral("7A"))->SetDirector(nullptr, nullptr, nullptr, nullptr, 0);

    // An hour name without "-", and more hours than names.
    QStringList semTraco = nomes;
    semTraco[2] = QStringLiteral("Intervalo");
    for (const QStringList& casos : {semTraco, nomes.mid(0, 5)}) {
        recorder->errors.clear();
        epoca->SetNomesHoras(casos);
        EXPECT_FALSE(tab->ExportaSIGE(pasta.path()));
        ASSERT_EQ(recorder->errors.size(), 1);
        EXPECT_TRUE(recorder->errors.front().startsWith(QStringLiteral("Formato dos tempos letivos")));
        EXPECT_EQ(Conteudos(pasta.path()), antes) << "byte-identical, no temporary file";
    }

    // A folder in the place of the last file: refused before any file takes its name.
    epoca->SetNomesHoras(nomes);
    recorder->errors.clear();
    const QString horarios = pasta.filePath(kFicheirosSIGE[5]);
    QFile::remove(horarios);
    QDir(pasta.path()).mkdir(kFicheirosSIGE[5]);
    std::map<QString, QByteArray> semHorarios = antes;
    semHorarios[kFicheirosSIGE[5]] = Le(horarios);
    EXPECT_FALSE(tab->ExportaSIGE(pasta.path()));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(recorder->errors.front(),
              QStringLiteral("Impossivel criar ficheiros de exportação para o SIGE.") +
                  CFicheiroSaida::DescricaoErro(EISDIR));
    EXPECT_EQ(Conteudos(pasta.path()), semHorarios);
}

TEST_F(ExportaPlataformas, CharactersOutsideWindows1252BecomeQuestionMarksListedInOneWarning) {
    Exec("UPDATE Docentes SET Nome='Łukasz Nowak', Codigo='ŁN' WHERE Numero=4");
    Exec("UPDATE Disciplinas SET Nome='Português €' WHERE Sigla='POR'");
    AbreEscola();
    const QString aviso =
        QStringLiteral("Alguns caracteres não existem no código Windows-1252 e foram escritos como \"?\":\n");

    ASSERT_TRUE(tab->ExportaGIAE(pasta.path()));
    const QByteArray giae = Le(pasta.filePath(QStringLiteral("HORARIO.TXT")));
    EXPECT_TRUE(giae.contains("\r\n?N,04,C,POR,S1,6,5\r\n"));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(recorder->icons.front(), MB_ICONWARNING);
    EXPECT_EQ(recorder->errors.front(),
              aviso + QStringLiteral("HORARIO.TXT: ŁN,9,,MAT,S1,2,5\nHORARIO.TXT: ŁN,9,,MAT,S1,2,6\n"
                                     "HORARIO.TXT: ŁN,04,C,POR,S1,6,5\nHORARIO.TXT: ŁN,04,C,POR,S1,6,6"));

    recorder->errors.clear();
    ASSERT_TRUE(tab->ExportaSIGE(pasta.path()));
    EXPECT_TRUE(Le(pasta.filePath(kFicheirosSIGE[2])).contains("4|?ukasz Nowak|| | | | | | | |?N| |C\r\n"));
    // The euro sign is a Windows-1252 character.
    EXPECT_TRUE(Le(pasta.filePath(kFicheirosSIGE[3])).contains("|POR (T)|Portugu\xEAs \x80| |"));
    EXPECT_EQ(recorder->errors,
              QStringList{aviso + QStringLiteral("MicroIO_Profs.FMM: 4|Łukasz Nowak|| | | | | | | |ŁN| |C")});
}

// A value holding the file's separator, a line break or a NUL keeps every line to its fields: those
// characters are written as blanks and the lines listed under a heading of their own.
TEST_F(ExportaPlataformas, SeparatorsAndLineBreaksInValuesNeverShiftAField) {
    Exec("UPDATE Docentes SET Codigo=? WHERE Numero=4", {QStringLiteral("D,E\r\nF")});
    Exec("UPDATE Disciplinas SET Nome=? WHERE Sigla='POR'", {QStringLiteral("F|Q\r\nX")});
    AbreEscola();
    ::Disciplina* mat = tab->GetDisciplina(QStringLiteral("MAT"));
    mat->SetDados(mat->GetSigla(), QStringLiteral("Mat") + QChar(0) + QStringLiteral("|x"), mat->GetTeorica(),
                  mat->GetPratica(), mat->GetTipoTeorica(), mat->GetTipoPratica(),
                  mat->GetTipoTeoricaPratica(), mat->GetTipoLaboratorio(), mat->GetEpocaInicio(),
                  mat->GetEpocaFim(), mat->GetCodigo());
    ASSERT_TRUE(tab->ExportaGIAE(pasta.path()));
    ASSERT_TRUE(tab->ExportaSIGE(pasta.path()));

    struct Caso {
        QString ficheiro;
        char separador;
        int campos;
        QByteArray escrito;
    };
    const Caso casos[] = {
        {QStringLiteral("HORARIO.TXT"), ',', 7, "D E  F,04,C,POR,S1,6,5"},
        {kFicheirosSIGE[0], '|', 4, {}},
        {kFicheirosSIGE[1], '|', 6, {}},
        {kFicheirosSIGE[2], '|', 13, "4|Duarte Lopes|| | | | | | | |D,E  F| |C"},
        {kFicheirosSIGE[3], '|', 6, "|POR (T)|F Q  X| |"},
        {kFicheirosSIGE[4], '|', 6, {}},
        {kFicheirosSIGE[5], '|', 8, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ficheiro.toStdString());
        const QByteArray texto = Le(pasta.filePath(c.ficheiro));
        ASSERT_TRUE(texto.endsWith("\r\n"));
        EXPECT_FALSE(texto.contains('\0'));
        for (const QByteArray& linha : texto.chopped(1).split('\n')) {
            ASSERT_TRUE(linha.endsWith('\r')) << linha.toStdString();
            EXPECT_EQ(linha.count(c.separador) + 1, c.campos) << linha.toStdString();
        }
        if (!c.escrito.isEmpty()) {
            EXPECT_TRUE(texto.contains(c.escrito));
        }
    }
    EXPECT_TRUE(Le(pasta.filePath(kFicheirosSIGE[3])).contains("|MAT (T)|Mat  x| |"));

    const QString cabecalho =
        QStringLiteral("Alguns valores continham o separador dos campos, uma quebra de linha "
                       "ou um carácter nulo, que foram escritos como espaços:\n");
    ASSERT_EQ(recorder->errors.size(), 2);
    EXPECT_TRUE(
        recorder->errors[0].startsWith(cabecalho + QStringLiteral("HORARIO.TXT: D E  F,9,,MAT,S1,2,5\n")))
        << recorder->errors[0].toStdString();
    EXPECT_TRUE(recorder->errors[1].startsWith(cabecalho));
    EXPECT_TRUE(recorder->errors[1].contains(
        QStringLiteral("\nMicroIO_Profs.FMM: 4|Duarte Lopes|| | | | | | | |D,E  F| |C")));
    EXPECT_TRUE(recorder->errors[1].contains(QStringLiteral("|POR (T)|F Q  X| |")));
    EXPECT_TRUE(recorder->errors[1].contains(QStringLiteral("|MAT (T)|Mat  x| |")));
}
