// The "Evento" records of the XML lesson exports.
#include "model/EscolaFixture.h"
#include "support/SchoolDatabase.h"

#include "db/DatabaseSchema.h"
#include "model/BugData.h"
#include "model/solucao/ContextoExportXml.h"
#include "model/solucao/ModuloComposto.h"

#include <libxml/tree.h>

#include <gtest/gtest.h>

namespace {

// Turns a time of day into a fraction of a day: 9:00 is 540 minutes out of 1440, or 0.375.
CDateTime HoraDoDia(int h, int m) {
    return CDateTime(static_cast<double>(h * 60 + m) / (24.0 * 60.0));
}

CDateTime DataDia(int ano, int mes, int dia) {
    CDateTime d;
    d.SetDate(ano, mes, dia);
    return d;
}

// Gives each test a fresh XML document, an empty error list and an export context that points at
// both the document and the database. A test exports modules under the root element and then reads
// the resulting records back by their position.
class ModuloExportXml : public ::testing::Test {
protected:
    void SetUp() override {
        doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
        raiz = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("ListagemAulas"));
        // From here on the document owns the root node, so freeing the document in TearDown frees
        // the root and every record under it.
        xmlDocSetRootElement(doc, raiz);
        // The code tables start out empty; a class counts as known to the platform once
        // TurmaConhecida has added its row.
        for (const char* t :
             {"CodigoTurmasXml", "CodigoDisciplinasXml", "CodigoDocentesXml", "CodigoSalasXml"})
            CDatabaseSchema::CreateCodeMappingTable(base.get(), QString::fromLatin1(t));
        escola.epoca.SetSigla(QStringLiteral("T1"));
        // This is a Monday, in line with the first day name, so day 2 of the week falls on 17
        // September.
        escola.epoca.SetData_Inicio(DataDia(2024, 9, 16));
        escola.epoca.SetNomesDias({QStringLiteral("Segunda"), QStringLiteral("Terça"),
                                   QStringLiteral("Quarta"), QStringLiteral("Quinta"),
                                   QStringLiteral("Sexta")});
        contexto.doc = doc;
        contexto.pai = raiz;
        contexto.db = base.get();
        contexto.numEpocaCorrente = 1;
        contexto.temposHora = 1.0;
        contexto.epoca = &escola.epoca;
        // The number ends up at the end of every event name, as in MA17.
        contexto.evento = 17;
        contexto.plataforma = QStringLiteral("NONIO");
        // Teaching hour h runs from 7 + h o'clock for fifty minutes: hour 2 is 09:00 to 09:50 and
        // hour 4 ends at 11:50.
        for (int h = 1; h <= 10; ++h)
            contexto.horas[h] = {HoraDoDia(7 + h, 0), HoraDoDia(7 + h, 50)};
    }
    void TearDown() override { xmlFreeDoc(doc); }

    // Registers the class for the current period, number 1. Without this row an export adds an
    // error line saying that the class doesn't exist on the platform.
    void TurmaConhecida(const char* sigla) {
        base.get()->Execute(QStringLiteral("INSERT INTO CodigoTurmasXml (NumEpoca, Sigla) VALUES (1, ?)"),
                            {QString::fromUtf8(sigla)});
    }
    // The buffer is allocated by libxml2, so its bytes are copied into the string before xmlFree
    // releases it.
    QString Xml() const {
        xmlChar* mem = nullptr;
        int n = 0;
        xmlDocDumpMemoryEnc(doc, &mem, &n, "UTF-8");
        QString texto = QString::fromUtf8(reinterpret_cast<const char*>(mem), n);
        xmlFree(mem);
        return texto;
    }
    // The text of the first element of that name under the n-th "Evento" (0-based).
    QString Texto(const char* nome, int n = 0) const {
        // A missing element and a missing record give two different marker texts, so a test can
        // tell them from an element that is present but empty. The content of nested elements
        // comes back joined without separators, which is why lists of dates read as one long
        // string.
        int i = 0;
        for (xmlNodePtr e = raiz->children; e; e = e->next) {
            if (i++ != n)
                continue;
            for (xmlNodePtr f = e->children; f; f = f->next) {
                if (xmlStrcmp(f->name, reinterpret_cast<const xmlChar*>(nome)) == 0) {
                    xmlChar* t = xmlNodeGetContent(f);
                    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(t));
                    xmlFree(t);
                    return s;
                }
            }
            return QStringLiteral("<sem %1>").arg(QString::fromUtf8(nome));
        }
        return QStringLiteral("<sem evento>");
    }
    int Eventos() const {
        int n = 0;
        for (xmlNodePtr e = raiz->children; e; e = e->next)
            ++n;
        return n;
    }
    // Counts the error lines that contain the given text anywhere, so a test can quote just a part
    // of the message.
    int Linhas(const QString& erro) const {
        int n = 0;
        for (const BugData& b : erros)
            n += b.erro.contains(erro) ? 1 : 0;
        return n;
    }

    // The database comes before the school and the context that refer to it, so it is destroyed
    // after them.
    SchoolDatabase base;
    Escola escola;
    xmlDocPtr doc = nullptr;
    xmlNodePtr raiz = nullptr;
    ContextoExportXml contexto;
    std::vector<BugData> erros;
};

TEST_F(ModuloExportXml, NomeTurnoEDuracao) {
    // The duration is the number of teaching hours divided by the teaching hours per clock hour: 3
    // / 2.0 is 01:30 and 4 / 3.0 is 01:20. A divisor of 0 counts as one per hour, so 2 gives
    // 02:00. The event name takes at most two letters of the subject, followed by 17.
    struct Caso {
        const char* sigla;
        int tipo, divisao, duracao;
        double temposHora;
        const char* nome;
        const char* turno;
        const char* duracaoTexto;
    } casos[] = {{"MAT", 1, 0, 3, 2.0, "MA17", "T1", "01:30"},
                 {"M", 2, 2, 4, 3.0, "M17", "PL2", "01:20"},
                 {"M&", 1, 1, 2, 0.0, "M&17", "T1", "02:00"}};
    TurmaHorario* t = escola.AddTurma(QStringLiteral("7A"));
    TurmaConhecida("7A");
    int i = 0;
    for (const Caso& c : casos) {
        DiscAtrib* d = escola.AddDisc(t, QString::fromUtf8(c.sigla), c.tipo, c.divisao);
        Modulo m(d, 1, 2, c.duracao, nullptr);
        contexto.temposHora = c.temposHora;
        m.ExportXml(contexto, erros);
        SCOPED_TRACE(c.sigla);
        EXPECT_EQ(Texto("Nome", i), QString::fromUtf8(c.nome));
        EXPECT_EQ(Texto("Duracao", i), QString::fromUtf8(c.duracaoTexto));
        EXPECT_EQ(Texto("DiaDaSemana", i), QStringLiteral("Segunda"));
        EXPECT_EQ(Texto("HoraInicio", i), QStringLiteral("09:00"));
        ++i;
    }
    // Looks at the raw XML, since reading the content back would turn the escaped ampersand into a
    // plain one again.
    EXPECT_TRUE(Xml().contains(QStringLiteral("<Nome>M&amp;17</Nome>")));
    EXPECT_TRUE(Xml().contains(QStringLiteral("<Nome>T1</Nome><NomeTurma>T1</NomeTurma>")));
    EXPECT_TRUE(Xml().contains(QStringLiteral("<Nome>PL2</Nome>")));
    EXPECT_EQ(Linhas(QStringLiteral("Turma inexistente")), 0);
    EXPECT_EQ(Linhas(QStringLiteral("não foi colocada")), 0);
}

// An unplaced module still gets its record: the day and the hours are there but empty, and the
// week elements are left out even though a list of weeks is set. Two modules of the same
// assignment add a single error line between them.
TEST_F(ModuloExportXml, ModuloPorColocarSemDiaNemSemanas) {
    TurmaHorario* t = escola.AddTurma(QStringLiteral("7A"));
    TurmaConhecida("7A");
    DiscAtrib* d = escola.AddDisc(t, QStringLiteral("MAT"));
    std::vector<CSolucaoHorario*> semanas;
    contexto.semanas = &semanas;
    Modulo a(d, 0, 0, 2, nullptr);
    Modulo b(d, 0, 0, 2, nullptr);
    a.ExportXml(contexto, erros);
    b.ExportXml(contexto, erros);
    EXPECT_EQ(Texto("DiaDaSemana"), QString());
    EXPECT_EQ(Texto("HoraInicio"), QString());
    EXPECT_EQ(Texto("HoraFim"), QString());
    EXPECT_EQ(Texto("Semanas"), QStringLiteral("<sem Semanas>"));
    EXPECT_EQ(Texto("DatasDoDia"), QStringLiteral("<sem DatasDoDia>"));
    EXPECT_EQ(Linhas(QStringLiteral("Disciplina da turma 7A não foi colocada no horário na época: T1")), 1);
}

// The class is deliberately not registered. Two lessons of different subjects share one error
// line, and both records are written all the same.
TEST_F(ModuloExportXml, TurmaDesconhecidaUmaLinhaParaTodasAsAulas) {
    TurmaHorario* t = escola.AddTurma(QStringLiteral("9Z"));
    DiscAtrib* mat = escola.AddDisc(t, QStringLiteral("MAT"));
    DiscAtrib* por = escola.AddDisc(t, QStringLiteral("POR"));
    Modulo a(mat, 1, 1, 1, nullptr), b(por, 2, 1, 1, nullptr);
    a.ExportXml(contexto, erros);
    b.ExportXml(contexto, erros);
    EXPECT_EQ(Linhas(QStringLiteral("Turma inexistente na plataforma NONIO")), 1);
    EXPECT_EQ(Eventos(), 2);
}

TEST_F(ModuloExportXml, CompostoEscreveUmEventoPorMembro) {
    TurmaHorario* t = escola.AddTurma(QStringLiteral("7A"));
    TurmaConhecida("7A");
    ModuloComposto c(5, 10, false, nullptr);
    std::vector<std::unique_ptr<Modulo>> membros;
    for (const char* s : {"MAT", "POR", "ING"}) {
        // The vector owns the members and the composite merely points at them.
        // CheckIncompatibilidade also takes the module in when it fits, which is why no separate
        // call adds it.
        membros.push_back(
            std::make_unique<Modulo>(escola.AddDisc(t, QString::fromUtf8(s)), 3, 2, 1, nullptr));
        ASSERT_TRUE(c.CheckIncompatibilidade(membros.back().get()));
    }
    c.ExportXml(contexto, erros);
    EXPECT_EQ(Eventos(), 3);
    EXPECT_EQ(Texto("Nome", 2), QStringLiteral("IN17"));
    EXPECT_EQ(Texto("DiaDaSemana", 1), QStringLiteral("Quarta"));
    // Empties the composite while its members still exist. The vector is destroyed before the
    // composite, which would otherwise be left holding pointers to deleted modules.
    while (c.GetNumMembros() > 0)
        c.RemoveMembroDisc(c.GetMembro(0)->GetDiscAtrib());
}

// The second school stands for a week of its own, whose period is a child of period 1 and starts
// seven days later. Its module has the same subject, class, cell and length as the two exported
// ones, and the first export uses it up.
TEST_F(ModuloExportXml, SemanaEquivalenteSoParaOPrimeiro) {
    TurmaHorario* t = escola.AddTurma(QStringLiteral("7A"));
    TurmaConhecida("7A");
    DiscAtrib* d = escola.AddDisc(t, QStringLiteral("MAT"));

    Escola semana;
    semana.epoca.SetNumEpoca(5);
    semana.epoca.SetIDPai(1);
    semana.epoca.SetData_Inicio(DataDia(2024, 9, 23));
    TurmaHorario* ts = semana.AddTurma(QStringLiteral("7A"));
    DiscAtrib* ds = semana.AddDisc(ts, QStringLiteral("MAT"));
    auto* ms = new Modulo(ds, 2, 3, 2, nullptr);
    semana.solucao->AddModulo(ms);
    // The module is entered in the class as well as in the solution, because the two lists are
    // expected to differ after the export.
    ts->AddModulo(ms);
    std::vector<CSolucaoHorario*> semanas{escola.solucao.get(), semana.solucao.get()};
    contexto.semanas = &semanas;

    Modulo a(d, 2, 3, 2, nullptr), b(d, 2, 3, 2, nullptr);
    a.ExportXml(contexto, erros);
    b.ExportXml(contexto, erros);
    // The first record joins both weeks: they start on the 16th and the 23rd, and day 2 falls on
    // the 17th and the 24th. The second finds no equivalent left and lists its own week alone.
    EXPECT_EQ(Texto("Semanas", 0), QStringLiteral("2024-09-162024-09-23"));
    EXPECT_EQ(Texto("DatasDoDia", 0), QStringLiteral("2024-09-172024-09-24"));
    EXPECT_EQ(Texto("Semanas", 1), QStringLiteral("2024-09-16"));
    EXPECT_EQ(Texto("DatasDoDia", 1), QStringLiteral("2024-09-17"));
    EXPECT_EQ(Texto("HoraFim", 0), QStringLiteral("11:50"));
    // Using up the equivalent module takes it off the class's list but leaves it in the week's
    // solution.
    EXPECT_TRUE(ts->GetModulos().empty());
    EXPECT_EQ(semana.solucao->GetModulos().size(), 1u);
}

} // namespace
