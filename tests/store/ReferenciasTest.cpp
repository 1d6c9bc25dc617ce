// Every reference follows its record: the one list of the columns that name another record covers
// the schema, and renaming or deleting any kind of record through its cursor (the forms' own path)
// leaves no row naming a record that is gone or a name it no longer has, in any term; the term
// opened again gives the model that memory holds.
#include "OperacoesFixture.h"

#include "db/DatabaseSchema.h"
#include "model/AulaSala.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "store/OrvoCursorCateg.h"
#include "store/OrvoCursorCursos.h"
#include "store/OrvoCursorDisc.h"
#include "store/OrvoCursorDocente.h"
#include "store/OrvoCursorEpoca.h"
#include "store/OrvoCursorGrupoDisc.h"
#include "store/OrvoCursorGrupoDoc.h"
#include "store/OrvoCursorSala.h"
#include "store/OrvoCursorTipoSala.h"
#include "store/OrvoCursorTurma.h"
#include "store/ReferenciasRegistos.h"

#include "LinhasReferencias.h"
#include "MemoriaReferencias.h"
#include "support/NomeCaso.h"

#include <functional>
#include <set>

namespace {

using R = ReferenciasRegistos;

// The columns that hold a record's own key, and those that hold values of other things (name
// sets, meeting groups, the platforms' own codes and texts): none of them names a record of
// another table.
const std::set<QString> kNaoReferencias = {
    // Own keys.
    "Epocas.NumEpoca", "Salas.Sigla", "TiposSala.Sigla", "Docentes.Numero", "GrupoDocentes.IDGrupo",
    "Categorias.Sigla", "Disciplinas.Sigla", "Cursos.Codigo", "Turmas.Sigla",
    // Name sets of the day, hour and extra-hour names, shared by terms through their indices.
    "Dias.NumEpoca", "Horas.NumEpoca", "HorasExtra.NumEpoca",
    // Meeting days and groups of a meeting plan.
    "ReuniaoDias.IDPai", "Reunioes.IDGrupo",
    // The platforms' own codes and texts, and the list of the class siglas a platform knows.
    "CodigoDocentesXml.Categoria", "CodigoDocentesXml.Grupo", "CodigoPlanoCursosXml.CodigoCurso",
    "CodigoPlanoCursosXml.CodigoDisciplina", "CodigoTurmasXml.Sigla"};

// The column names that hold a record's key wherever they stand.
bool PareceReferencia(const QString& tabela, const QString& coluna) {
    // Matching is by exact column name in whatever table it stands, so a table's own key such as
    // Epocas.NumEpoca matches too and has to be taken out through kNaoReferencias. A new referring
    // column under a name that is neither here nor caught by the two rules below is not noticed by
    // the schema test.
    static const std::set<QString> nomes = {
        "NumEpoca",     "Turma",     "SiglaTurma",  "Sala",  "SalaPreferencial", "Disciplina",  "Tipo",
        "Categoria",    "NumDoc",    "1Sec",        "2Sec",  "IDGrupo",          "CodigoCurso", "NomeGrupo",
        "Epoca_Inicio", "Epoca_Fim", "Epoca_Final", "IDPai", "EpocaInicio",      "SiglaCurso",  "Grupo"};
    // The prefix takes in the whole family of room type columns, Tipo_Sala_Teorica and
    // Tipo_Sala_Laboratorio among them, without naming each one.
    if (nomes.count(coluna) || coluna.startsWith(QLatin1String("Tipo_Sala_")))
        return true;
    // In the code-mapping tables a record's sigla or number names the school's record.
    const STableDef* def = CDatabaseSchema::FindTable(tabela);
    // The kind of table decides here: Sigla in CodigoSalasXml counts as a reference, while Sigla
    // in Salas is the room's own key and does not. A table the schema does not know gives a null
    // definition and so false.
    return def && def->kind == ETableKind::CodeMapping &&
           (coluna == QLatin1String("Sigla") || coluna == QLatin1String("Numero") ||
            coluna == QLatin1String("CodigoDisciplina"));
}

// The list covers every column of the permanent and code-mapping tables that holds a record's key,
// and names only columns that exist; every kind of record has its columns.
TEST(ReferenciasRegistosTest, TheListCoversTheSchema) {
    // The test runs in both directions: first from the list to the schema, so that no entry is
    // stale, then from the schema to the list, so that no referring column is left out.
    std::set<QString> listadas;
    std::set<int> tipos;
    for (const R::Coluna& c : R::Lista()) {
        const QString nome = QString::fromLatin1(c.tabela) + QLatin1Char('.') + QLatin1String(c.coluna);
        // The kind is part of the key, so one column may be listed for two kinds of record; only
        // the same column listed twice for the same kind fails.
        EXPECT_TRUE(listadas.insert(nome + QString::number(c.tipo)).second) << nome.toStdString();
        tipos.insert(c.tipo);
        const STableDef* def = CDatabaseSchema::FindTable(QLatin1String(c.tabela));
        // This one is an ASSERT because the definition is dereferenced right after it; the other
        // checks let the loop go on and report every bad entry in one run.
        ASSERT_NE(def, nullptr) << nome.toStdString();
        EXPECT_NE(def->kind, ETableKind::Temporary) << nome.toStdString();
        bool existe = false;
        for (const SColumnDef& col : def->columns)
            existe = existe || QLatin1String(col.name) == QLatin1String(c.coluna);
        EXPECT_TRUE(existe) << nome.toStdString();
        // An entry is per term exactly when its table has NumEpoca. Epocas is the exception: there
        // the number is the term's own key and does not say which term the row belongs to.
        EXPECT_EQ(c.porEpoca, def->hasNumEpoca() && QLatin1String(c.tabela) != QLatin1String("Epocas"))
            << nome.toStdString();
    }
    // The ten kinds are those the table of cases uses: room, room type, teacher, teacher group,
    // category, subject, subject group, course, class and term. A new kind needs this number
    // raised and cases of its own below.
    EXPECT_EQ(tipos.size(), 10u);
    for (const auto* tabelas : {&CDatabaseSchema::PermanentTables(), &CDatabaseSchema::CodeMappingTables()})
        for (const STableDef& t : *tabelas)
            for (const SColumnDef& col : t.columns) {
                const QString nome = t.name + QLatin1Char('.') + QLatin1String(col.name);
                if (!PareceReferencia(t.name, QLatin1String(col.name)) || kNaoReferencias.count(nome))
                    continue;
                // Any entry with this table and column is enough, whatever its kind; the kind is
                // not checked here.
                bool listada = false;
                for (const R::Coluna& c : R::Lista())
                    listada =
                        listada || (t.name == QLatin1String(c.tabela) && QLatin1String(col.name) == c.coluna);
                EXPECT_TRUE(listada) << nome.toStdString();
            }
}

// A school where every referring column is filled, in two terms and a week: a director, both
// secretaries and a meeting room, preferred rooms, lessons, a reservation, legends and marks,
// course plans, a subject group of the same name in both terms, meetings and the code mappings an
// import makes.
class ReferenciasTest : public OperacoesFixture {
public:
    // The rows of the table below reach the store and the fixture's look-ups.
    using OperacoesFixture::Count;
    using OperacoesFixture::D;
    using OperacoesFixture::Exec;
    using OperacoesFixture::P;
    using OperacoesFixture::S;
    using OperacoesFixture::T;
    using OperacoesFixture::tab;

protected:
    // The order matters: the mapping tables are created before rows go into them, and the store is
    // opened only after the last row, so that the model in memory is built from the whole school.
    void SetUp() override {
        OperacoesFixture::SetUp();
        for (const STableDef& t : CDatabaseSchema::CodeMappingTables())
            CDatabaseSchema::CreateCodeMappingTable(school.db.get(), t.name);
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        // The fourth argument ties this term to term 1 as one of its weeks, where term 2 has 0.
        // The week case below empties term 1's list of weeks and expects the rows numbered 3 to
        // go.
        Epoca(3, QStringLiteral("Semana_01"), QDate(2024, 9, 16), 1, 5, 6);
        // Of the rows added here, only EDV names L, and only as its laboratory type, so the L
        // cases prove that this column is looked at as well as the theory one. V is named by none
        // of them and can be deleted.
        Linha("TiposSala", "Sigla Descricao", {"L", "Laboratório"});
        Linha("TiposSala", "Sigla Descricao", {"V", "Vazio"});
        // The room ends in term 2, as do teacher 3, subject EDV and class 7B. Deleting T2
        // therefore meets an end term in each of these four tables, and none may go on naming it.
        Linha("Salas", "Sigla Tipo Capacidade Epoca_Fim Codigo", {"A1", "N", 30, 2, "101"});
        Linha("Salas", "Sigla Tipo Capacidade Codigo", {"A7", "N", 20, "107"});
        Linha("Categorias", "Sigla Descricao Max_Horas_Dia Numero_Max_Horas", {"C2", "Outra", 8.0, 22.0});
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Ciências"});
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {2, "G2", "Línguas"});
        // This puts G1 in use while G2 stays free, which gives one group whose deletion is refused
        // and one whose deletion is taken.
        Exec("UPDATE Docentes SET IDGrupo=1 WHERE Numero=2");
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas Epoca_Final",
              {3, "CC", "Carla Cruz", "C", 22.0, 2});
        // EDV is in no assignment, so its cursor lets it be renamed and deleted, yet the code
        // mappings of both terms name it and have to follow.
        Linha("Disciplinas",
              "Sigla Nome Codigo Aulas_Teoricas Tipo_Sala_Teorica Tipo_Sala_Laboratorio Epoca_Fim",
              {"EDV", "Educação Visual", "D9", 1, "N", "L", 2});
        Linha("Turmas", "Sigla Titulo Epoca_Inicio Epoca_Fim", {"7B", "Sétimo B", 2, 2});
        // Only CT enters the course plans below. PR is named by its mapping row alone, which does
        // not keep it from being deleted.
        Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {1, "CT", "Ciências", "X1"});
        Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {2, "PR", "Profissional", "X2"});

        // Term 2: 7A's MAT again, in A1 by preference.
        Atribuicao(QStringLiteral("7A"), QStringLiteral("MAT"), {2, 2, 1}, 2);
        // There is no term in the condition, so the MAT rows of both terms get the preferred room
        // and a rename of A1 has to reach the term that is not open as well.
        Exec("UPDATE AtribuicaoDisciplinas SET SalaPreferencial='A1' WHERE Disciplina='MAT'");
        // The same rows go into both terms on purpose: a change that only followed the open term's
        // rows would leave the old name, or a missing record, in the other one.
        for (int e : {1, 2}) {
            // Teacher 3 is first secretary of 7A and second secretary of 7B, so deleting that
            // teacher has to clear two different columns. A1 is 7A's meeting room besides being
            // its preferred room for MAT.
            Linha("DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {e, "7A", 1, 3, 2, "A1", 1});
            // The 0 stands for an empty post; the check at the end of this set-up finds no missing
            // name with it in place.
            Linha("DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {e, "7B", 2, 0, 3, "S2", 2});
            Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {e, 1, "7A", 7});
            Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {e, 1, "7B", 7});
            Linha("AgrupamentoDisciplinas",
                  "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
                  {e, "GR", "7A", "MAT", "Teo", 0, 0});
            Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {e, 3, 1, 2.0});
            Linha("CodigoHorarioXml", "NumEpoca HoraInicial HoraFinal Tempo", {e, 480, 1080, 50});
            for (const char* t : {"7A", "7B"})
                Linha("CodigoTurmasXml", "NumEpoca Sigla", {e, t});
            for (const char* d : {"MAT", "EDV"})
                Linha("CodigoDisciplinasXml", "NumEpoca Codigo Sigla Nome",
                      {e, QStringLiteral("C") + QLatin1String(d), d, d});
            // This row holds the platform's codes, X1 for course CT and CMAT for subject MAT, and
            // not the school's siglas. Renaming the course or the subject leaves it alone.
            Linha("CodigoPlanoCursosXml",
                  "NumEpoca Codigo CodigoCurso CodigoDisciplina AnoCurso PeriodoCurso",
                  {e, "P1", "X1", "CMAT", 7, "Anual"});
            Linha("Reunioes", "NumEpoca IDReuniao IDGrupo Turma Sala", {e, 1, 1, "7B", "A1"});
        }
        // The week has rows under its own number, which must go with the week while those of term
        // 1 stay.
        Linha("CodigoHorarioXml", "NumEpoca HoraInicial HoraFinal Tempo", {3, 480, 1080, 50});
        Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {3, "7A", 1, 1, 1});
        // A1 holds a stored lesson of 7A in term 1; A7 only a reservation.
        Aula(QStringLiteral("7A"), QStringLiteral("POR"), 1, 1, QStringLiteral("A1"));
        Linha("LegendaSalas", "NumEpoca Sala Px Py Impressao", {1, "A1", 1, 1, 1});
        Linha("LegendaSalas", "NumEpoca Sala Px Py Impressao", {1, "A7", 1, 1, 1});
        Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora", {2, "A1", 1, 1, 0});
        // This reservation is a row of ProibicaoSalas with a text. A7 has no stored lesson, so the
        // row must not block its deletion but has to disappear with it.
        Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto",
              {1, "A7", 2, 3, 1, "Reunião de Departamento"});
        Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {1, "7B", 1, 1, 1});
        Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 3, 1, 1, 0});
        Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario Px Py Impressao", {1, 3, "Nota", 1, 1, 1});
        Linha("AulasApoio", "NumEpoca NumDoc Dia Hora HoraExtra", {1, 3, 4, 4, 1});
        Linha("LegendaDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao Px Py Impressao",
              {1, "7A", "MAT", "Teo", 0, 1, 1, 1});
        for (const auto& [codigo, numero] : std::vector<std::pair<const char*, int>>{{"AS", 1}, {"CC", 3}})
            Linha("CodigoDocentesXml", "Codigo Nome Categoria Grupo Numero",
                  {codigo, codigo, "X", "Y", numero});
        // The codes are the same 101 and 107 that the rooms carry in Codigo; the Sigla beside them
        // is what has to follow a rename.
        for (const auto& [codigo, sigla] : std::vector<std::pair<int, const char*>>{{101, "A1"}, {107, "A7"}})
            Linha("CodigoSalasXml", "Codigo Sigla Nome", {codigo, sigla, sigla});
        for (const auto& [sigla, codigo] :
             std::vector<std::pair<const char*, const char*>>{{"CT", "X1"}, {"PR", "X2"}})
            Linha("CodigoCursosXml", "SiglaCurso CodigoXml", {sigla, codigo});
        AbreStore();
        ASSERT_TRUE(msg->erros.isEmpty()) << msg->erros.join(QLatin1Char('|')).toStdString();
        // The starting school must have no missing names, otherwise a later finding could not be
        // put down to the change under test.
        ASSERT_EQ(NomesEmFalta(), QStringList());
    }

    // The leading colons are needed: inside the class this method's name hides the free function
    // it calls. The same holds for Nomeados below, whose result gives, for each column, how many
    // rows name the text.
    QStringList NomesEmFalta() const { return ::NomesEmFalta(school.db.get()); }
    std::map<QString, long long> Nomeados(R::Tipo tipo, const QString& texto) const {
        return ::Nomeados(school, tipo, texto);
    }

    // How many boxes shown hold the text.
    int Recusas(const QString& texto) const { return static_cast<int>(msg->erros.filter(texto).size()); }

    // What memory holds of the records and of the open term's model, as text, in a fixed order.
    static QStringList Modelo(const TabHora* t) {
        // The shared helper gives the first lines and the loops below add what it is extended with
        // here: weeks, end terms, groups, room types and the open term's timetables. A field that
        // a cursor can change has to be printed in one of the two, or a difference between memory
        // and store goes unseen.
        QStringList m = MemoriaReferencias(t);
        // A missing teacher prints as 0 and a missing room as an empty text, so a link cleared in
        // memory but still stored shows up as a different line.
        auto numero = [](const ProfessorHorario* p) { return p ? p->GetNumero() : 0; };
        auto sala = [](const SalaHorario* s) { return s ? s->GetNome() : QString(); };
        for (const auto& e : t->GetEpocas())
            for (const TEpoca* w : e->GetSemanas())
                m << QStringLiteral("semana %1 de %2 %3")
                         .arg(w->GetNumEpoca())
                         .arg(e->GetNumEpoca())
                         .arg(w->GetSigla());
        for (const auto& p : t->GetProfessores())
            m << QStringLiteral("fim %1 %2 grupo %3")
                     .arg(p->GetNumero())
                     .arg(p->GetEpocaFim() ? p->GetEpocaFim()->GetNumEpoca() : 0)
                     .arg(p->GetGrupo() ? p->GetGrupo()->GetCodigo() : QString());
        for (const auto& d : t->GetDisciplinas())
            for (int k = 1; k <= 8; ++k)
                m << QStringLiteral("%1 tipo %2 %3")
                         .arg(d->GetSigla())
                         .arg(k)
                         .arg(d->GetTipoSala(k) ? d->GetTipoSala(k)->GetSigla() : QString());
        const CSolucaoHorario* s = t->GetSolucao();
        for (const TurmaHorario* turma : s->GetTurmas()) {
            m << QStringLiteral("horario %1 dt %2 %3 %4 %5 %6 curso %7")
                     .arg(turma->GetNome())
                     .arg(numero(turma->GetDirector()))
                     .arg(numero(turma->GetSecretario1()))
                     .arg(numero(turma->GetSecretario2()))
                     .arg(sala(turma->GetSalaReuniao()))
                     .arg(turma->GetOrdem())
                     .arg(turma->GetCodigoCurso());
            for (const DiscAtrib* d : turma->GetDiscAtribs())
                m << QStringLiteral("  %1 %2").arg(d->GetDescricao(), sala(d->GetSalaPreferencial()));
        }
        for (const SalaHorario* h : s->GetSalas()) {
            int reservas = 0;
            // The type is tested first because the cast to AulaSala is only valid for lessons of
            // TIPO_SALA. Aula is written with leading colons since the fixture has a member of
            // that name.
            h->GetGrelha()->ForEachAula([&](int, int, const ::Aula* a) {
                reservas += a->GetTipo() == ::Aula::TIPO_SALA && static_cast<const AulaSala*>(a)->IsReserva();
            });
            m << QStringLiteral("sala %1 reservas %2").arg(h->GetNome()).arg(reservas);
        }
        for (const ProfessorHorario* p : s->GetProfessores())
            m << QStringLiteral("docente %1 servicos %2")
                     .arg(p->GetNumero())
                     .arg(p->GetServicoChaves().size());
        // A model changed in memory and one just read from the store may keep their records in a
        // different order. Sorting makes only the content of the lines count, so each line must
        // name its own record.
        m.sort();
        return m;
    }
};

// One row of the table: the record's kind, the change made through its cursor, whether the cursor
// takes it (else the refusal's text), and for a rename the old and new texts.
struct Caso {
    const char* nome;
    R::Tipo tipo;
    std::function<void(ReferenciasTest&)> faz;
    // Null means that the cursor must take the change without showing a box. Otherwise one box,
    // and only one, must hold this text.
    const char* recusa = nullptr;
    // Both texts are set for renames only, and they switch on the comparison of the counts before
    // and after. Cases are filled by position, so a deletion with a check of its own passes three
    // nulls first.
    const char* antigo = nullptr;
    const char* novo = nullptr;
    // Runs after the general checks and before the term is opened again, so whatever it changes
    // must also agree between memory and store.
    std::function<void(ReferenciasTest&)> verifica = nullptr;
};

// GoogleTest finds this through the type's namespace; without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

class ReferenciasTabelaTest : public ReferenciasTest, public ::testing::WithParamInterface<Caso> {};

const char* const kEmUso = "Registo utilizado noutras tabelas.";

// The record found by its texts (those of the cursor's find after the number) is deleted.
template <class Cursor, class... Textos> void ApagaCom(TabHora* tab, Textos... textos) {
    // A failed ASSERT leaves only this function: the deletion is skipped, so no other record is
    // deleted by mistake, but the case goes on. The number of texts must fit the cursor's own
    // find, as with "A7" and "" for a room, which is searched by two.
    Cursor c(tab);
    ASSERT_TRUE(c.Procura(QString(), QLatin1String(textos)...));
    c.Apaga();
}

// Each case runs on a freshly filled school, so cases do not see each other's changes and their
// order is free. Inside, T is the fixture, while t.T looks up a class of the timetable.
std::vector<Caso> CasosReferencias() {
    using T = ReferenciasTest;
    auto sala = [](T& t, const char* sigla) -> ::Sala* { return t.tab->GetSala(QLatin1String(sigla)); };
    return {
        {"room renamed, as its form's F11 saves it", R::Sala,
         [sala](T& t) {
             OrvoCursorSala c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("A1"), QString()));
             const ::Sala* s = sala(t, "A1");
             // Only the sigla changes; capacity, end term and code are handed back as they were,
             // because the cursor takes the whole record and not just the changed field.
             EXPECT_TRUE(c.Altera(QStringLiteral("A1X"), QStringLiteral("N"), s->GetCapacidade(), nullptr,
                                  s->GetEpocaFim(), s->GetCodigo()));
         },
         nullptr, "A1", "A1X",
         [](T& t) {
             // The pointers are compared, not the names: the assignment and the meeting room must
             // lead to the very object that is now found as A1X.
             EXPECT_EQ(t.D("7A", "MAT")->GetSalaPreferencial(), t.S("A1X"));
             EXPECT_EQ(t.T("7A")->GetSalaReuniao(), t.S("A1X"));
         }},
        {"room holding only a reservation deleted", R::Sala,
         [](T& t) { ApagaCom<OrvoCursorSala>(t.tab.get(), "A7", ""); }, nullptr, nullptr, nullptr,
         [sala](T& t) {
             // The room has to be gone from memory and its reservation from the table, in any
             // term.
             EXPECT_EQ(sala(t, "A7"), nullptr);
             EXPECT_EQ(t.Count(QStringLiteral("ProibicaoSalas"), QStringLiteral("Sala='A7'")), 0);
         }},
        {"room with a stored lesson kept", R::Sala,
         [](T& t) { ApagaCom<OrvoCursorSala>(t.tab.get(), "A1", ""); }, kEmUso},
        {"room type used as a laboratory type not renamed", R::TipoSala,
         [](T& t) {
             OrvoCursorTipoSala c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("L")));
             EXPECT_FALSE(c.Altera(QStringLiteral("LB"), QStringLiteral("Laboratório")));
         },
         kEmUso},
        {"room type in use kept", R::TipoSala, [](T& t) { ApagaCom<OrvoCursorTipoSala>(t.tab.get(), "L"); },
         kEmUso},
        {"room type unused deleted", R::TipoSala,
         [](T& t) { ApagaCom<OrvoCursorTipoSala>(t.tab.get(), "V"); }},
        {"secretary who teaches nothing deleted", R::Docente,
         [](T& t) {
             OrvoCursorDocente c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("CC"), QString(), QString()));
             c.Apaga();
         },
         nullptr, nullptr, nullptr,
         [](T& t) {
             // Only the deleted teacher's post is emptied; the director of the same class stays.
             EXPECT_EQ(t.T("7A")->GetSecretario1(), nullptr);
             EXPECT_EQ(t.T("7A")->GetDirector(), t.P(1));
             // The next new teacher takes the freed number and nothing of the deleted one.
             OrvoCursorDocente c(t.tab.get());
             EXPECT_TRUE(c.Insere(QStringLiteral("DD"), QStringLiteral("Dora Dias"), QString(),
                                  QStringLiteral("C"), 22.0, nullptr, nullptr, 0.0, QString(), QString()));
             // Numbers are given out again, which is why leftovers are harmful: a row still naming
             // 3 would make the new teacher a secretary or give them service hours at once.
             EXPECT_EQ(c.GetActual()->GetNumero(), 3);
             EXPECT_EQ(
                 t.Count(QStringLiteral("DirectorTurma"), QStringLiteral("3 IN (NumDoc, [1Sec], [2Sec])")),
                 0);
             EXPECT_EQ(t.Count(QStringLiteral("ServicoDocente"), QStringLiteral("NumDoc=3")), 0);
         }},
        {"new teacher saved with no service", R::Docente,
         [](T& t) {
             // Teachers 1 to 3 exist, so the new one gets 4. The record is stored, but P looks
             // among the timetable's teachers, and one with no service must not be there, just as
             // the term opened again does not build one.
             OrvoCursorDocente c(t.tab.get());
             EXPECT_TRUE(c.Insere(QStringLiteral("DD"), QStringLiteral("Dora Dias"), QString(),
                                  QStringLiteral("C"), 22.0, nullptr, nullptr, 0.0, QString(), QString()));
             // The form writes the services shown, none here, after the record.
             EXPECT_TRUE(c.GravaServico(c.GetActual(), {}, {}));
         },
         nullptr, nullptr, nullptr, [](T& t) { EXPECT_EQ(t.P(4), nullptr); }},
        {"teacher who teaches kept", R::Docente,
         [](T& t) {
             // AS is teacher 1. Being a secretary does not keep a teacher from being deleted, as
             // the case of CC shows; teaching does.
             OrvoCursorDocente c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("AS"), QString(), QString()));
             c.Apaga();
         },
         kEmUso},
        {"teacher group in use kept", R::GrupoDocentes,
         [](T& t) { ApagaCom<OrvoCursorGrupoDoc>(t.tab.get(), "G1"); }, kEmUso},
        {"teacher group unused deleted", R::GrupoDocentes,
         [](T& t) { ApagaCom<OrvoCursorGrupoDoc>(t.tab.get(), "G2"); }},
        {"category in use not renamed", R::Categoria,
         [](T& t) {
             // Teacher 3, among others, may hold category C, so a refused rename must leave both
             // the category and those who name it as they were.
             OrvoCursorCateg c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("C")));
             EXPECT_FALSE(c.Altera(QStringLiteral("C9"), 22.0, 8.0, QStringLiteral("Categoria")));
         },
         kEmUso},
        {"category unused deleted", R::Categoria, [](T& t) { ApagaCom<OrvoCursorCateg>(t.tab.get(), "C2"); }},
        {"subject unused renamed", R::Disciplina,
         [](T& t) {
             OrvoCursorDisc c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("EDV"), QString()));
             const Disciplina* d = c.GetActual();
             TabHora::TiposSalaDisciplina tipos;
             // The subject counts its types from 1 and the array from 0, so type 1 goes to
             // position 0. A type that is not set is passed as an empty text.
             for (int k = 1; k <= 8; ++k)
                 tipos[static_cast<size_t>(k - 1)] =
                     d->GetTipoSala(k) ? d->GetTipoSala(k)->GetSigla() : QString();
             EXPECT_TRUE(c.Altera(QStringLiteral("EDF"), d->GetNome(), d->GetTeorica(), d->GetPratica(),
                                  tipos, nullptr, d->GetEpocaFim(), d->GetCodigo()));
         },
         nullptr, "EDV", "EDF"},
        {"subject unused deleted", R::Disciplina,
         [](T& t) { ApagaCom<OrvoCursorDisc>(t.tab.get(), "EDV", ""); }},
        {"subject in use kept", R::Disciplina, [](T& t) { ApagaCom<OrvoCursorDisc>(t.tab.get(), "MAT", ""); },
         kEmUso},
        {"subject group deleted in its term only", R::GrupoDisciplinas,
         [](T& t) {
             OrvoCursorGrupoDisc c(t.tab.get());
             // The cursor stands on the open term's groups, and GR is the one added there. Term 2
             // has a group of the same name, which is a separate record and must keep its row.
             c.MoveFirst();
             c.Apaga();
         },
         nullptr, nullptr, nullptr,
         [](T& t) {
             EXPECT_EQ(t.Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("NumEpoca=1")), 0);
             EXPECT_EQ(t.Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("NumEpoca=2")), 1);
         }},
        {"course renamed", R::Curso,
         [](T& t) {
             OrvoCursorCursos c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("CT")));
             // The platform's code X1 is kept, so the course plans of the platform still fit. The
             // school's own plans name the course by its number, 1, and so need no change either.
             EXPECT_TRUE(c.Altera(QStringLiteral("CT2"), QStringLiteral("Ciências"), QStringLiteral("X1")));
         },
         nullptr, "CT", "CT2"},
        {"course unused deleted", R::Curso, [](T& t) { ApagaCom<OrvoCursorCursos>(t.tab.get(), "PR"); }},
        {"course planned in another term kept", R::Curso,
         [](T& t) { ApagaCom<OrvoCursorCursos>(t.tab.get(), "CT"); }, kEmUso},
        {"class without assignments deleted", R::Turma,
         [](T& t) { ApagaCom<OrvoCursorTurma>(t.tab.get(), "7B"); }, nullptr, nullptr, nullptr,
         [](T& t) {
             // 7B had a row in each of the two terms, and both must go, not only the open one's.
             EXPECT_EQ(t.Count(QStringLiteral("DirectorTurma"), QStringLiteral("Turma='7B'")), 0);
             // The platform's list of its classes is the platform's: it goes with its term only.
             EXPECT_EQ(t.Count(QStringLiteral("CodigoTurmasXml"), QStringLiteral("Sigla='7B'")), 2);
         }},
        {"class without assignments renamed", R::Turma,
         [](T& t) {
             OrvoCursorTurma c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("7B")));
             EXPECT_TRUE(c.Altera(QStringLiteral("7C"), QStringLiteral("Sétimo B"), nullptr, 1, 7, 1));
         },
         nullptr, "7B", "7C",
         [](T& t) {
             EXPECT_EQ(t.Count(QStringLiteral("CodigoTurmasXml"), QStringLiteral("Sigla='7B'")), 2);
         }},
        {"class renamed to a sigla the platform's list holds", R::Turma,
         [](T& t) {
             // The row goes straight into the table after the store was opened. If the rename also
             // rewrote the platform's list, the counts checked below would become 0 for 7B and 3
             // for 7C instead of 2 and 1.
             t.Exec("INSERT INTO CodigoTurmasXml (NumEpoca, Sigla) VALUES (1, '7C')");
             OrvoCursorTurma c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("7B")));
             EXPECT_TRUE(c.Altera(QStringLiteral("7C"), QStringLiteral("Sétimo B"), nullptr, 1, 7, 1));
         },
         nullptr, "7B", "7C",
         [](T& t) {
             EXPECT_EQ(t.tab->GetTurma(QStringLiteral("7C"))->GetTitulo(), QStringLiteral("Sétimo B"));
             EXPECT_EQ(t.Count(QStringLiteral("CodigoTurmasXml"), QStringLiteral("Sigla='7B'")), 2);
             EXPECT_EQ(t.Count(QStringLiteral("CodigoTurmasXml"), QStringLiteral("Sigla='7C'")), 1);
         }},
        {"class in use not renamed", R::Turma,
         [](T& t) {
             // 7A has assignments, and its sigla is refused a change for that reason, whereas 7B
             // above can be renamed although director, plan and meeting rows name it.
             OrvoCursorTurma c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("7A")));
             EXPECT_FALSE(c.Altera(QStringLiteral("7Z"), QStringLiteral("Sétimo A"), nullptr, 1, 7, 1));
         },
         kEmUso},
        {"term deleted with its code mappings", R::Epoca,
         [](T& t) {
             OrvoCursorEpoca c(t.tab.get());
             ASSERT_TRUE(c.Procura(QString(), QStringLiteral("T2"), QString()));
             c.Apaga();
         },
         nullptr, nullptr, nullptr,
         [](T& t) {
             EXPECT_EQ(t.tab->GetEpoca(2), nullptr);
             for (const char* tabela :
                  {"CodigoHorarioXml", "CodigoTurmasXml", "CodigoDisciplinasXml", "CodigoPlanoCursosXml"})
                 EXPECT_EQ(t.Count(QLatin1String(tabela), QStringLiteral("NumEpoca=2")), 0) << tabela;
             // The row of term 1 shows that the deletion was limited to the number of the deleted
             // term.
             EXPECT_EQ(t.Count(QStringLiteral("CodigoHorarioXml"), QStringLiteral("NumEpoca=1")), 1);
         }},
        {"week deleted from its term's calendar", R::Epoca,
         [](T& t) { EXPECT_TRUE(OrvoCursorEpoca(t.tab.get()).GravaSemanas(t.tab->GetEpoca(1), {})); },
         nullptr, nullptr, nullptr,
         [](T& t) {
             // Saving an empty list of weeks is what deletes them: week 3 leaves the term's
             // calendar in memory, and the rows under its number leave the tables.
             EXPECT_TRUE(t.tab->GetEpoca(1)->GetSemanas().empty());
             EXPECT_EQ(t.Count(QStringLiteral("CodigoHorarioXml"), QStringLiteral("NumEpoca=3")), 0);
         }},
    };
}

TEST_P(ReferenciasTabelaTest, NoRowNamesAMissingRecordOrAnOldName) {
    const Caso& c = GetParam();
    // Taken before the change, since afterwards the old text can no longer be counted.
    const auto antes = c.antigo ? Nomeados(c.tipo, QLatin1String(c.antigo)) : std::map<QString, long long>();
    c.faz(*this);
    if (c.recusa) {
        // The text is looked for inside the boxes shown, and exactly one must hold it; a refusal
        // shown twice fails as well.
        EXPECT_EQ(Recusas(QLatin1String(c.recusa)), 1) << msg->erros.join(QLatin1Char('|')).toStdString();
    } else {
        EXPECT_TRUE(msg->erros.isEmpty()) << msg->erros.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(NomesEmFalta(), QStringList());
    if (c.antigo && !c.recusa) {
        for (const auto& [coluna, n] : Nomeados(c.tipo, QLatin1String(c.antigo)))
            EXPECT_EQ(n, 0) << coluna.toStdString() << " still names " << c.antigo;
        // Column by column, the new text must be named as often as the old one was. This catches
        // rows that were deleted instead of renamed, and it needs a new text that no counted
        // column held before.
        EXPECT_EQ(Nomeados(c.tipo, QLatin1String(c.novo)), antes);
    }
    if (c.verifica)
        c.verifica(*this);
    // The term opened again gives what memory holds.
    std::unique_ptr<TabHora> outra = Abre();
    // Refused changes are compared too: a cursor that changed memory before it refused, or stored
    // only half of a change, gives two different models here.
    EXPECT_EQ(Modelo(outra.get()), Modelo(tab.get()));
}

// Case names hold spaces and commas, which GoogleTest does not accept in a test's name, hence the
// name generator passed as the last argument.
INSTANTIATE_TEST_SUITE_P(Registos, ReferenciasTabelaTest, ::testing::ValuesIn(CasosReferencias()),
                         NomeCaso());

} // namespace
