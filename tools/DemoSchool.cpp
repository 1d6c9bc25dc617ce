/*
 * Builds a whole fictional school in memory, from the calendar and subject catalogue to a placed
 * timetable and the duties of the teachers. The constructor runs the build steps in a fixed order,
 * and each step reads the vectors that earlier ones filled. Entries refer to one another by index
 * into those vectors, so nothing may be reordered or removed once it is built. The steps that draw
 * random values seed generators of their own from m_seed, so extra draws in one step do not shift
 * the draws of another. The lessons come from CDemoPlacement, which reads this object while it is
 * still being constructed, and a placement that fails makes the constructor throw.
 */
#include "DemoSchool.h"

#include "DemoPlacement.h"
#include "DemoRandom.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace {

constexpr std::uint64_t DemoSeed = 0x4F52564F2D313832ull; // fixed: the same school every run

// The curriculum of one year and course: subject, lesson type and the
// durations of its weekly lessons (longest first, so that the lessons of a
// subject group line up lesson by lesson).
struct SItem {
    // Must be a sigla in the table of BuildCatalog, or SubjectIndex throws. That row must also
    // name a room type in the column for tipoAula, since RoomTypeOf looks it up there.
    const char* subject;
    const char* tipoAula;
    std::vector<int> duracoes;
    bool opcao = false;
};

// The lists add up to 32 hours a week for years 7 and 8 and 34 for year 9. They must fit a week in
// which BuildMarks forbids Wednesday afternoon and a class has at most 8 hours a day, so adding
// hours makes the placement harder. The lists are static, so the returned reference stays valid;
// other years get an empty list.
const std::vector<SItem>& Curriculum(int ano) {
    static const std::vector<SItem> y7 = {
        {"PORT", "Teo", {2, 2, 1}}, {"ING", "Teo", {2, 1}},    {"FRA", "Teo", {1, 1}}, {"HIST", "Teo", {2}},
        {"GEO", "Teo", {1, 1}},     {"MAT", "Teo", {2, 2, 1}}, {"CN", "Teo", {2, 1}},  {"FQ", "Teo", {1, 1}},
        {"EV", "Pra", {2}},         {"TIC", "TP", {1}},        {"EF", "Pra", {2, 1}},  {"CD", "Teo", {1}},
        {"EMRC", "Teo", {1}, true}};
    static const std::vector<SItem> y8 = {
        {"PORT", "Teo", {2, 2, 1}}, {"ING", "Teo", {2, 1}}, {"FRA", "Teo", {1, 1}},
        {"HIST", "Teo", {2}},       {"GEO", "Teo", {2}},    {"MAT", "Teo", {2, 2, 1}},
        {"CN", "Teo", {2, 1}},      {"FQ", "Teo", {2, 1}},  {"EV", "Pra", {2}},
        {"TIC", "TP", {1}},         {"EF", "Pra", {2, 1}},  {"EMRC", "Teo", {1}, true}};
    static const std::vector<SItem> y9 = {
        {"PORT", "Teo", {2, 2, 1}}, {"ING", "Teo", {2, 1}}, {"FRA", "Teo", {2, 1}},
        {"HIST", "Teo", {2, 1}},    {"GEO", "Teo", {2}},    {"MAT", "Teo", {2, 2, 1}},
        {"CN", "Teo", {2, 1}},      {"FQ", "Teo", {2, 1}},  {"EV", "Pra", {2}},
        {"EF", "Pra", {2, 1}},      {"CD", "Teo", {1}},     {"EMRC", "Teo", {1}, true}};
    static const std::vector<SItem> none;
    switch (ano) {
    case 7:
        return y7;
    case 8:
        return y8;
    case 9:
        return y9;
    default:
        return none;
    }
}

// Secondary courses, by Cursos.Codigo.
constexpr int CursoBasico = 1, CursoCT = 2, CursoLH = 3, CursoSE = 4;

// These 10 hours go to each class of years 10 to 12, before the subjects of its course.
const std::vector<SItem>& SecondaryCommon() {
    static const std::vector<SItem> items = {
        {"PORT", "Teo", {2, 2}}, {"FIL", "Teo", {2, 1}}, {"EF", "Pra", {2, 1}}};
    return items;
}

// Used for years 10 and 11 only; year 12 gets its subjects directly in BuildAssignments. A course
// other than CursoCT or CursoLH falls through to the last list.
const std::vector<SItem>& SecondaryCourse(int curso) {
    static const std::vector<SItem> ct = {{"ING", "Teo", {2, 1}},
                                          {"MATA", "Teo", {2, 2, 1}},
                                          {"FQA", "Teo", {2, 2}},
                                          {"BG", "Teo", {2, 2}},
                                          {"EMRC", "Teo", {1}, true}};
    static const std::vector<SItem> lh = {{"ING", "Teo", {2, 1}},  {"HISTA", "Teo", {2, 2, 1}},
                                          {"GEOA", "Teo", {2, 2}}, {"MACS", "Teo", {2, 2}},
                                          {"FRA", "Teo", {2, 1}},  {"EMRC", "Teo", {1}, true}};
    static const std::vector<SItem> se = {{"ING", "Teo", {2, 1}},  {"MATA", "Teo", {2, 2, 1}},
                                          {"ECOA", "Teo", {2, 2}}, {"GEOA", "Teo", {2, 2}},
                                          {"FRA", "Teo", {2, 1}},  {"EMRC", "Teo", {1}, true}};
    return curso == CursoCT ? ct : curso == CursoLH ? lh : se;
}

const char* const FemaleNames[] = {"Ana",      "Maria",   "Joana",    "Inês",     "Sofia",  "Beatriz",
                                   "Catarina", "Marta",   "Rita",     "Sara",     "Teresa", "Helena",
                                   "Isabel",   "Cláudia", "Patrícia", "Carla",    "Paula",  "Susana",
                                   "Filipa",   "Mariana", "Luísa",    "Fernanda", "Graça",  "Manuela"};
const char* const MaleNames[] = {"João",  "José",  "António",   "Manuel",    "Pedro",  "Rui",
                                 "Paulo", "Luís",  "Carlos",    "Miguel",    "Nuno",   "Ricardo",
                                 "Tiago", "Jorge", "Francisco", "Filipe",    "Bruno",  "Sérgio",
                                 "Vítor", "Hugo",  "Fernando",  "Alexandre", "Duarte", "Gonçalo"};
const char* const Surnames[] = {
    "Silva",      "Santos",  "Ferreira",  "Pereira",   "Oliveira", "Costa",   "Rodrigues", "Martins",
    "Jesus",      "Sousa",   "Fernandes", "Gonçalves", "Gomes",    "Lopes",   "Marques",   "Alves",
    "Almeida",    "Ribeiro", "Pinto",     "Carvalho",  "Teixeira", "Moreira", "Correia",   "Mendes",
    "Nunes",      "Soares",  "Vieira",    "Monteiro",  "Cardoso",  "Rocha",   "Raposo",    "Neves",
    "Coelho",     "Cruz",    "Cunha",     "Pires",     "Ramos",    "Reis",    "Simões",    "Antunes",
    "Matos",      "Fonseca", "Machado",   "Araújo",    "Barbosa",  "Tavares", "Lourenço",  "Castro",
    "Figueiredo", "Azevedo"};

// The array is taken by reference so that its length is known at compile time. Making a list
// longer or shorter changes which names are drawn throughout the school.
template <typename T, std::size_t N> const char* Pick(CDemoRandom& random, const T (&list)[N]) {
    return list[random.Below(static_cast<int>(N))];
}

// Lower-case ASCII form of a name, for e-mail addresses.
QString AsciiLower(const QString& text) {
    // Form D splits an accented letter into its base letter and a combining mark, and the filter
    // then drops the mark: "Gonçalves" becomes "goncalves". Spaces and digits are dropped as well.
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.unicode() < 128 && c.isLetter())
            out += c.toLower();
    return out;
}

// Counts from 0 for A and gives letters only up to 25. The highest value used is 16, for the
// seventeenth class of a year in the large school.
QString Letter(int i) {
    return QString(QChar(u'A' + i));
}

} // namespace

int CDemoSchool::SAssignment::Horas() const {
    int sum = 0;
    for (int d : duracoes)
        sum += d;
    return sum;
}

// The order of the calls matters: marks need the teachers that AssignTeachers creates, the
// placement needs both, and the duties go around the placed lessons. The size is added to the
// seed, so each size has its own random sequence.
CDemoSchool::CDemoSchool(ESize size) : m_size(size), m_seed(DemoSeed + static_cast<std::uint64_t>(size)) {
    BuildCalendar();
    BuildCatalog();
    BuildRooms();
    BuildClasses();
    BuildAssignments();
    AssignTeachers();
    BuildMarks();
    BuildSpacings();
    PlaceLessons();
    BuildDuties();
}

// Ignores case and surrounding spaces. When no name matches, *size is left unchanged, so a caller
// can set a default beforehand.
bool CDemoSchool::ParseSize(const QString& text, ESize* size) {
    const QString t = text.trimmed().toLower();
    for (const SSizeName& s : Sizes)
        if (t == QLatin1String(s.name)) {
            *size = s.size;
            return true;
        }
    return false;
}

// Hours outside the calendar give false, and the range is tested before the vector is indexed at
// hora - 1.
bool CDemoSchool::IsHoraLectiva(int hora) const {
    return hora >= 1 && hora <= NumHoras() && m_hours[hora - 1].tipoHora == 1;
}

namespace {
// A missing column gives 0. For the four limits below, that would make the placement refuse every
// position, so these names must match the rows in BuildCalendar exactly.
int ParamValue(const std::vector<CDemoSchool::SParam>& params, const char* column) {
    for (const auto& p : params)
        if (qstrcmp(p.column, column) == 0)
            return p.value;
    return 0;
}
} // namespace

int CDemoSchool::TurmaMaxHorasDia() const {
    return ParamValue(m_parameters, "NumTurmaMaxHorasDia");
}
int CDemoSchool::TurmaMaxHorasSeguidas() const {
    return ParamValue(m_parameters, "NumTurmaMaxHorasSeguidas");
}
int CDemoSchool::DocMaxHorasDia() const {
    return ParamValue(m_parameters, "NumDocMaxHorasDia");
}
int CDemoSchool::DocMaxHorasSeguidas() const {
    return ParamValue(m_parameters, "NumDocMaxHorasSeguidas");
}

// Other code refers to these hours by number. Hours 3 and 10 are the breaks, and BuildMarks writes
// hours 9, 11, 12 and 13 as the afternoon and hour 8 as the one after lunch, so inserting a period
// here means changing those numbers too.
void CDemoSchool::BuildCalendar() {
    m_dayNames = {QStringLiteral("Segunda-feira"), QStringLiteral("Terça-feira"),
                  QStringLiteral("Quarta-feira"), QStringLiteral("Quinta-feira"),
                  QStringLiteral("Sexta-feira")};
    // Fifty-minute periods with the morning and afternoon breaks as hours of
    // their own that are not teaching hours; lunch is taken in hours 6 to 8.
    m_hours = {{QStringLiteral("08:15 - 09:05"), 1}, {QStringLiteral("09:05 - 09:55"), 1},
               {QStringLiteral("09:55 - 10:15"), 0}, {QStringLiteral("10:15 - 11:05"), 1},
               {QStringLiteral("11:05 - 11:55"), 1}, {QStringLiteral("12:00 - 12:50"), 1},
               {QStringLiteral("12:50 - 13:40"), 1}, {QStringLiteral("13:40 - 14:30"), 1},
               {QStringLiteral("14:30 - 15:20"), 1}, {QStringLiteral("15:20 - 15:35"), 0},
               {QStringLiteral("15:35 - 16:25"), 1}, {QStringLiteral("16:25 - 17:15"), 1},
               {QStringLiteral("17:15 - 18:05"), 1}};
    // BuildDuties refers to these names by position counted from 1: 1 for class directors, 2 for
    // support, 3 for coordination and 4 for the library. Add new names at the end.
    m_extraHourNames = {QStringLiteral("Direcção de Turma"), QStringLiteral("Apoio Educativo"),
                        QStringLiteral("Coordenação de Departamento"), QStringLiteral("Biblioteca Escolar"),
                        QStringLiteral("Desporto Escolar")};
    // The parameter row, in the column order of the table. Mostly the
    // defaults; an even spread of lessons over the week counts a little.
    m_parameters = {{"NumTurmaMaxHorasDia", 8},
                    {"NumTurmaMaxHorasSeguidas", 5},
                    {"NumDocMaxHorasDia", 6},
                    {"NumDocMaxHorasSeguidas", 5},
                    {"PesoTurmaFuros", 5},
                    {"PesoTurmaAulasSemSala", 3},
                    {"PesoTurmaDistriUniforme", 1},
                    {"PesoTurmaHoras_1Esc", 6},
                    {"PesoTurmaHoras_2Esc", 3},
                    {"PesoTurmaHoras_3Esc", 1},
                    {"PesoTurmaMaxAulasDia", 10},
                    {"PesoTurmaTemposProib", 10},
                    {"PesoTurmaAulasSobrepostas", 10},
                    {"PesoDocFuros", 4},
                    {"PesoDocDiasAulas", 3},
                    {"PesoDocDistriUniforme", 1},
                    {"PesoDocHoras_1Esc", 6},
                    {"PesoDocHoras_2Esc", 3},
                    {"PesoDocHoras_3Esc", 1},
                    {"PesoDocMaxAulasDia", 10},
                    {"PesoDocTemposProib", 10},
                    {"PesoDocAulasSobrepostas", 10},
                    {"PesoDiscHoras_1Esc", 6},
                    {"PesoDiscHoras_2Esc", 3},
                    {"PesoDiscHoras_3Esc", 1},
                    {"PesoDiscTemposProib", 10},
                    {"PesoDiscEspacoAulas", 2},
                    {"PesoDiscAulasMesmaDisc", 10},
                    {"NumDocMinHorasSeguidas", 2},
                    {"NumTurmaMinHorasSeguidas", 2},
                    {"PesoDocAlmoco", 10},
                    {"PesoDocMaxAulasSeguidas", 10},
                    {"PesoDocMinAulasSeguidas", 5},
                    {"PesoTurmaAlmoco", 10},
                    {"PesoTurmaDiscOpcao", 5},
                    {"PesoTurmaMaxAulasSeguidas", 10},
                    {"PesoTurmaMinAulasSeguidas", 5}};
}

void CDemoSchool::BuildCatalog() {
    m_roomTypes = {{QStringLiteral("SN"), QStringLiteral("Sala normal")},
                   {QStringLiteral("LAB"), QStringLiteral("Laboratório")},
                   {QStringLiteral("GIM"), QStringLiteral("Ginásio / Pavilhão")},
                   {QStringLiteral("INF"), QStringLiteral("Sala de Informática")},
                   {QStringLiteral("EV"), QStringLiteral("Sala de Educação Visual")}};
    // NewTeacher picks these codes and sets the contracted hours itself, 14 for CTI and 22 for the
    // others, so a change to the last column must be made there as well.
    m_categories = {
        {QStringLiteral("QA"), QStringLiteral("Professor do Quadro de Agrupamento"), 6.0, 22.0},
        {QStringLiteral("QZP"), QStringLiteral("Professor do Quadro de Zona Pedagógica"), 6.0, 22.0},
        {QStringLiteral("CTF"), QStringLiteral("Contratado - horário completo"), 6.0, 22.0},
        {QStringLiteral("CTI"), QStringLiteral("Contratado - horário incompleto"), 5.0, 14.0}};
    // The numbers must run from 1 without gaps, because BuildDuties uses them to index a vector
    // with one element more than there are groups. The subject table below refers to the same
    // numbers.
    m_teacherGroups = {{1, QStringLiteral("290"), QStringLiteral("Educação Moral e Religiosa Católica")},
                       {2, QStringLiteral("300"), QStringLiteral("Português")},
                       {3, QStringLiteral("320"), QStringLiteral("Francês")},
                       {4, QStringLiteral("330"), QStringLiteral("Inglês")},
                       {5, QStringLiteral("400"), QStringLiteral("História")},
                       {6, QStringLiteral("410"), QStringLiteral("Filosofia")},
                       {7, QStringLiteral("420"), QStringLiteral("Geografia")},
                       {8, QStringLiteral("430"), QStringLiteral("Economia e Contabilidade")},
                       {9, QStringLiteral("500"), QStringLiteral("Matemática")},
                       {10, QStringLiteral("510"), QStringLiteral("Física e Química")},
                       {11, QStringLiteral("520"), QStringLiteral("Biologia e Geologia")},
                       {12, QStringLiteral("550"), QStringLiteral("Informática")},
                       {13, QStringLiteral("600"), QStringLiteral("Artes Visuais")},
                       {14, QStringLiteral("620"), QStringLiteral("Educação Física")}};
    // The last four fields hold the room type for each lesson type: Teo, Pra, TP and Lab. TIC has
    // INF under tp and AIB has it under pra because their assignments use those lesson types.
    struct SDef {
        const char *sigla, *nome;
        int grupo;
        const char *teo, *pra, *tp, *lab;
    };
    static const SDef defs[] = {
        {"PORT", "Português", 2, "SN", "", "", ""},
        {"ING", "Inglês", 4, "SN", "", "", ""},
        {"FRA", "Francês", 3, "SN", "", "", ""},
        {"HIST", "História", 5, "SN", "", "", ""},
        {"GEO", "Geografia", 7, "SN", "", "", ""},
        {"MAT", "Matemática", 9, "SN", "", "", ""},
        {"CN", "Ciências Naturais", 11, "SN", "", "", "LAB"},
        {"FQ", "Físico-Química", 10, "SN", "", "", "LAB"},
        {"EV", "Educação Visual", 13, "", "EV", "", ""},
        {"TIC", "Tecnologias da Informação e Comunicação", 12, "", "", "INF", ""},
        {"EF", "Educação Física", 14, "", "GIM", "", ""},
        {"CD", "Cidadania e Desenvolvimento", 7, "SN", "", "", ""},
        {"EMRC", "Educação Moral e Religiosa Católica", 1, "SN", "", "", ""},
        {"FIL", "Filosofia", 6, "SN", "", "", ""},
        {"MATA", "Matemática A", 9, "SN", "", "", ""},
        {"FQA", "Física e Química A", 10, "SN", "", "", "LAB"},
        {"BG", "Biologia e Geologia", 11, "SN", "", "", "LAB"},
        {"HISTA", "História A", 5, "SN", "", "", ""},
        {"GEOA", "Geografia A", 7, "SN", "", "", ""},
        {"MACS", "Matemática Aplicada às Ciências Sociais", 9, "SN", "", "", ""},
        {"ECOA", "Economia A", 8, "SN", "", "", ""},
        {"BIO", "Biologia", 11, "SN", "", "", "LAB"},
        {"QUI", "Química", 10, "SN", "", "", "LAB"},
        {"PSIB", "Psicologia B", 6, "SN", "", "", ""},
        {"AIB", "Aplicações Informáticas B", 12, "", "INF", "", ""},
    };
    // Codes follow the order of the table, from 101 for PORT to 125 for AIB, so a row inserted in
    // the middle renumbers those after it. AssignTeachers also handles subjects in this order, so
    // the teachers would change too.
    int code = 101;
    for (const auto& d : defs)
        m_subjects.push_back({QString::fromUtf8(d.sigla), QString::fromUtf8(d.nome), QString::number(code++),
                              d.grupo, QString::fromUtf8(d.teo), QString::fromUtf8(d.pra),
                              QString::fromUtf8(d.tp), QString::fromUtf8(d.lab)});
    m_courses = {
        {CursoBasico, QStringLiteral("EB3"), QStringLiteral("3.º Ciclo do Ensino Básico"),
         QStringLiteral("3CEB")},
        {CursoCT, QStringLiteral("CT"), QStringLiteral("Ciências e Tecnologias"), QStringLiteral("CCH-CT")},
        {CursoLH, QStringLiteral("LH"), QStringLiteral("Línguas e Humanidades"), QStringLiteral("CCH-LH")},
        {CursoSE, QStringLiteral("CSE"), QStringLiteral("Ciências Socioeconómicas"),
         QStringLiteral("CCH-CSE")}};
}

// The SN rooms must come first: BuildClasses hands out home rooms from index 0, and BuildDuties
// counts the SN rooms from the start of the list.
void CDemoSchool::BuildRooms() {
    struct SCount {
        int sn, lab, gim, inf, ev;
    };
    // That makes 12 rooms for the small school, 115 for the large one and 35 otherwise. Each type
    // needs at least one room, since BuildMarks marks an SN, a LAB and a GIM room by index.
    const SCount count = m_size == ESize::Small   ? SCount{7, 2, 1, 1, 1}
                         : m_size == ESize::Large ? SCount{76, 13, 10, 10, 6}
                                                  : SCount{23, 4, 3, 3, 2};
    int code = 1;
    // Capacities have to cover the 28 students a class can have. SN, INF and EV rooms hold at
    // least 28, while 24 is enough for a laboratory because only halves of a class, at most 14
    // students, have Lab lessons.
    auto add = [&](const QString& sigla, const char* tipo, int capacidade) {
        m_rooms.push_back({sigla, QString::fromLatin1(tipo), QString::number(code++), capacidade});
    };
    // Normal rooms in blocks of eight: A1..A8, B1..B8, ...
    for (int i = 0; i < count.sn; ++i)
        add(Letter(i / 8) + QString::number(i % 8 + 1), "SN", i % 3 == 2 ? 30 : 28);
    for (int i = 0; i < count.lab; ++i)
        add(QStringLiteral("LAB%1").arg(i + 1), "LAB", 24);
    // Every third room is a GIN and the others are PAV, each numbered on its own: PAV1, PAV2,
    // GIN1, PAV3, PAV4, GIN2.
    for (int i = 0; i < count.gim; ++i)
        add(i % 3 == 2 ? QStringLiteral("GIN%1").arg(i / 3 + 1) : QStringLiteral("PAV%1").arg(i - i / 3 + 1),
            "GIM", 60);
    for (int i = 0; i < count.inf; ++i)
        add(QStringLiteral("INF%1").arg(i + 1), "INF", 28);
    for (int i = 0; i < count.ev; ++i)
        add(QStringLiteral("EV%1").arg(i + 1), "EV", 28);
}

void CDemoSchool::BuildClasses() {
    CDemoRandom random(m_seed ^ 0x1111);
    // Classes per year (7th .. 12th) and the course of a secondary class by its letter.
    std::vector<int> perYear;
    // The small school has 4 classes (7A, 10A, 12A and 12B), the large one 100 and the other size
    // 30. An even count in the last place lets all the 12th-year classes pair up for English.
    if (m_size == ESize::Small)
        perYear = {1, 0, 0, 1, 0, 2};
    else if (m_size == ESize::Large)
        perYear = {17, 17, 17, 17, 16, 16};
    else
        perYear = {5, 5, 5, 5, 5, 5};
    int homeRoom = 0;
    for (int y = 0; y < 6; ++y) {
        const int ano = 7 + y;
        for (int i = 0; i < perYear[y]; ++i) {
            SClass c;
            c.sigla = QString::number(ano) + Letter(i);
            c.titulo = QStringLiteral("%1.º Ano - Turma %2").arg(ano).arg(Letter(i));
            c.ano = ano;
            // Outside the small school, each run of five letters gives three CT classes, one LH
            // and one CSE, so 10D is LH and 10E is CSE.
            if (ano <= 9)
                c.curso = CursoBasico;
            else if (m_size == ESize::Small)
                c.curso = i == 0 ? CursoCT : CursoLH;
            else
                c.curso = (i % 5 < 3) ? CursoCT : (i % 5 == 3 ? CursoLH : CursoSE);
            // Gives 24 to 28 students up to year 9 and 22 to 28 above. A higher maximum would need
            // larger rooms in BuildRooms.
            c.alunos = ano <= 9 ? 24 + random.Below(5) : 22 + random.Below(7);
            // The youngest classes keep a room of their own when it is free.
            c.salaPreferencial = -1;
            // Home rooms are used up in index order, one per class. The test for SN keeps a class
            // from being given one of the laboratories that follow the normal rooms.
            if (ano == 7 && m_rooms[homeRoom].tipo == QLatin1String("SN"))
                c.salaPreferencial = homeRoom++;
            m_classes.push_back(c);
        }
    }
}

// An unknown code means that two tables in this code disagree, so it throws out of the constructor
// instead of returning an index that would fail later.
int CDemoSchool::SubjectIndex(const QString& sigla) const {
    for (int i = 0; i < static_cast<int>(m_subjects.size()); ++i)
        if (m_subjects[i].sigla == sigla)
            return i;
    throw std::logic_error("demo school: unknown subject");
}

// Returns the index of the new assignment, which stays valid because assignments are only
// appended.
int CDemoSchool::AddAssignment(int turma, const QString& subject, const QString& tipoAula,
                               std::vector<int> duracoes, int divisao, bool opcao) {
    const SClass& c = m_classes[turma];
    SAssignment a;
    a.turma = turma;
    a.disciplina = SubjectIndex(subject);
    a.tipoAula = tipoAula;
    a.divisao = divisao;
    // divisao 0 is the whole class, 1 the larger half and 2 the rest, so 25 students split into 13
    // and 12.
    a.alunos = divisao == 0 ? c.alunos : (divisao == 1 ? (c.alunos + 1) / 2 : c.alunos / 2);
    // Only Teo lessons may use the home room. The placement takes a preferred room without
    // checking its type, so a practical lesson would otherwise end up in a normal room.
    a.salaPreferencial = tipoAula == QLatin1String("Teo") ? c.salaPreferencial : -1;
    a.opcao = opcao;
    a.nomeTurno = divisao > 0 ? QStringLiteral("T%1").arg(divisao) : QString();
    a.duracoes = std::move(duracoes);
    m_assignments.push_back(std::move(a));
    return static_cast<int>(m_assignments.size()) - 1;
}

void CDemoSchool::BuildAssignments() {
    auto addItems = [&](int turma, const std::vector<SItem>& items) {
        for (const auto& it : items)
            AddAssignment(turma, QString::fromLatin1(it.subject), QString::fromLatin1(it.tipoAula),
                          it.duracoes, 0, it.opcao);
    };
    // Records the membership on both sides. They must agree: BuildUnits skips an assignment that
    // has a grupo and relies on the membros list to place it. The list is moved only after the
    // loop has read it.
    auto addGroup = [&](const QString& nome, std::vector<int> membros) {
        const int g = static_cast<int>(m_groups.size());
        for (int a : membros)
            m_assignments[a].grupo = g;
        m_groups.push_back({nome, false, std::move(membros)});
    };
    // Holds the index of the waiting class's English assignment, not of the class. With five
    // classes, 12A pairs with 12B and 12C with 12D, while the English of 12E stays ungrouped and
    // is placed alone.
    int pendingTwelfth = -1; // a 12th-year class waiting for its partner in English
    for (int t = 0; t < static_cast<int>(m_classes.size()); ++t) {
        const SClass& c = m_classes[t];
        if (c.ano <= 9) {
            addItems(t, Curriculum(c.ano));
            continue;
        }
        addItems(t, SecondaryCommon());
        if (c.ano <= 11) {
            addItems(t, SecondaryCourse(c.curso));
            if (c.curso == CursoCT) {
                // Laboratory work in halves: one half in Physics and Chemistry
                // while the other is in Biology, then the other way round.
                const int fq1 = AddAssignment(t, QStringLiteral("FQA"), QStringLiteral("Lab"), {2}, 1);
                const int fq2 = AddAssignment(t, QStringLiteral("FQA"), QStringLiteral("Lab"), {2}, 2);
                const int bg1 = AddAssignment(t, QStringLiteral("BG"), QStringLiteral("Lab"), {2}, 1);
                const int bg2 = AddAssignment(t, QStringLiteral("BG"), QStringLiteral("Lab"), {2}, 2);
                // Each group joins T1 of one subject with T2 of the other. Pairing T1 with T1
                // would send the same students to two laboratories at once.
                addGroup(QStringLiteral("Desdobramento %1 (1)").arg(c.sigla), {fq1, bg2});
                addGroup(QStringLiteral("Desdobramento %1 (2)").arg(c.sigla), {fq2, bg1});
            }
            continue;
        }
        // 12th year: the main subject of the course, two annual options
        // chosen by the students (each pair taught at the same time), and
        // English taught together with the partner class in level groups.
        AddAssignment(t, c.curso == CursoLH ? QStringLiteral("HISTA") : QStringLiteral("MATA"),
                      QStringLiteral("Teo"), {2, 2, 1});
        // A 12th-year class has 28 hours: 10 in common subjects, 5 in its main subject, 1 each for
        // CD and EMRC, two option blocks of 4 and 3 of English.
        AddAssignment(t, QStringLiteral("CD"), QStringLiteral("Teo"), {1});
        AddAssignment(t, QStringLiteral("EMRC"), QStringLiteral("Teo"), {1}, 0, true);
        // Both options of a pair have the same durations, so their lessons line up when the group
        // is placed as one block.
        const int bio = AddAssignment(t, QStringLiteral("BIO"), QStringLiteral("Teo"), {2, 2}, 0, true);
        const int psi = AddAssignment(t, QStringLiteral("PSIB"), QStringLiteral("Teo"), {2, 2}, 0, true);
        const int qui = AddAssignment(t, QStringLiteral("QUI"), QStringLiteral("Teo"), {2, 2}, 0, true);
        const int aib = AddAssignment(t, QStringLiteral("AIB"), QStringLiteral("Pra"), {2, 2}, 0, true);
        // AddAssignment gave each option the whole class; these lines split it. The first option
        // gets 55 percent rounded up and its partner the rest, so 25 students become 14 and 11.
        // The second pair is halved, 13 and 12.
        m_assignments[bio].alunos = (c.alunos * 11 + 19) / 20;
        m_assignments[psi].alunos = c.alunos - m_assignments[bio].alunos;
        m_assignments[qui].alunos = (c.alunos + 1) / 2;
        m_assignments[aib].alunos = c.alunos / 2;
        addGroup(QStringLiteral("Opção A %1").arg(c.sigla), {bio, psi});
        addGroup(QStringLiteral("Opção B %1").arg(c.sigla), {qui, aib});
        const int ing = AddAssignment(t, QStringLiteral("ING"), QStringLiteral("Teo"), {2, 1});
        if (pendingTwelfth < 0) {
            pendingTwelfth = ing;
        } else {
            addGroup(QStringLiteral("Inglês %1-%2")
                         .arg(m_classes[m_assignments[pendingTwelfth].turma].sigla, c.sigla),
                     {pendingTwelfth, ing});
            pendingTwelfth = -1;
        }
    }
}

// Appends a teacher of the given group and returns the index. m_teacherLoad grows in the same
// call, because both vectors are read with the same index.
int CDemoSchool::NewTeacher(int grupo) {
    // The seed depends on the teacher's index, so the retries needed for one teacher do not change
    // the draws of the next.
    CDemoRandom random(m_seed ^ (0x2222 + m_teachers.size() * 0x9E37));
    STeacher t;
    t.numero = static_cast<int>(m_teachers.size()) + 1;
    t.grupo = grupo;
    // A name not used yet in the school.
    for (;;) {
        // Each pass draws a complete name again. The lists allow 48 * 50 * 49 = 117,600 names with
        // two different surnames, far more than the school needs, so the loop soon finds a free
        // one.
        const bool female = random.Chance(62); // most teachers are women
        const QString first = QString::fromUtf8(female ? Pick(random, FemaleNames) : Pick(random, MaleNames));
        const QString s1 = QString::fromUtf8(Pick(random, Surnames));
        QString s2 = QString::fromUtf8(Pick(random, Surnames));
        if (s1 == s2)
            continue;
        t.nome = first + QLatin1Char(' ') + s1 + QLatin1Char(' ') + s2;
        bool taken = false;
        for (const auto& other : m_teachers)
            taken = taken || other.nome == t.nome;
        if (taken)
            continue;
        // The code is made of the three initials. When it is taken, a number from 2 upwards is
        // added: JSP, then JSP2, then JSP3.
        QString code = QString(first[0]) + s1[0] + s2[0];
        code = AsciiLower(code).toUpper();
        QString candidate = code;
        for (int n = 2;; ++n) {
            bool used = false;
            for (const auto& other : m_teachers)
                used = used || other.codigo == candidate;
            if (!used)
                break;
            candidate = code + QString::number(n);
        }
        t.codigo = candidate;
        QString mail = AsciiLower(first) + QLatin1Char('.') + AsciiLower(s2);
        QString mailCandidate = mail;
        for (int n = 2;; ++n) {
            bool used = false;
            // The comparison includes the @ sign, so a name that is only the beginning of a longer
            // one, such as a numbered address, does not count as used.
            for (const auto& other : m_teachers)
                used = used || other.email.startsWith(mailCandidate + QLatin1Char('@'));
            if (!used)
                break;
            mailCandidate = mail + QString::number(n);
        }
        t.email = mailCandidate + QStringLiteral("@esvilanova.pt");
        break;
    }
    // Out of 100 teachers, about 55 are QA, 20 QZP, 15 CTF and 10 CTI.
    const int roll = random.Below(100);
    t.categoria = roll < 55   ? QStringLiteral("QA")
                  : roll < 75 ? QStringLiteral("QZP")
                  : roll < 90 ? QStringLiteral("CTF")
                              : QStringLiteral("CTI");
    t.horasContratadas = t.categoria == QLatin1String("CTI") ? 14.0 : 22.0;
    const int degree = random.Below(100);
    t.grau = degree < 55   ? QStringLiteral("Licenciatura")
             : degree < 95 ? QStringLiteral("Mestrado")
                           : QStringLiteral("Doutoramento");
    m_teachers.push_back(t);
    m_teacherLoad.push_back(0);
    return static_cast<int>(m_teachers.size()) - 1;
}

// Teachers are created on demand: a bundle goes to an existing teacher with room for it, and only
// when there is none does NewTeacher add one. The number of teachers therefore follows from the
// teaching hours.
void CDemoSchool::AssignTeachers() {
    CDemoRandom random(m_seed ^ 0x3333);
    // Teaching load a teacher may take: the contract less the hours of the
    // reductions and duties that every school gives (class director, support,
    // coordination), so that the other service fits the contract.
    std::vector<int> capacity;
    auto teachingCapacity = [&](int t) {
        // Capacities are drawn in index order and kept, so a teacher has the same limit at each
        // test. A contract of 22 hours leaves 20, 18 or 16 for teaching, and one of 14 leaves 12,
        // 10 or 8.
        while (static_cast<int>(capacity.size()) <= t) {
            const int reduction = 2 + 2 * random.Below(3); // 2, 4 or 6
            capacity.push_back(static_cast<int>(m_teachers[capacity.size()].horasContratadas) - reduction);
        }
        return capacity[t];
    };
    // Bundles: every assignment of one subject in one class goes to one teacher.
    struct SBundle {
        int turma, disciplina;
        std::vector<int> atribuicoes;
        int horas = 0;
    };
    std::vector<SBundle> bundles;
    // Laboratory halves have the same class and subject as the theory lessons, so they join that
    // bundle: FQA in a CT class of year 10 or 11 makes 4 + 2 + 2 = 8 hours for one teacher.
    for (int a = 0; a < static_cast<int>(m_assignments.size()); ++a) {
        const auto& as = m_assignments[a];
        auto it = std::find_if(bundles.begin(), bundles.end(), [&](const SBundle& b) {
            return b.turma == as.turma && b.disciplina == as.disciplina;
        });
        if (it == bundles.end()) {
            bundles.push_back({as.turma, as.disciplina, {}, 0});
            // push_back may move the vector's storage, so the iterator has to be taken again
            // before it is used.
            it = bundles.end() - 1;
        }
        it->atribuicoes.push_back(a);
        it->horas += as.Horas();
    }
    // Subject by subject, in class order, so that a teacher keeps a year's classes together.
    std::stable_sort(bundles.begin(), bundles.end(),
                     [](const SBundle& x, const SBundle& y) { return x.disciplina < y.disciplina; });
    for (const auto& b : bundles) {
        const int grupo = m_subjects[b.disciplina].grupo;
        // Members of one subject group are taught at once: never the same teacher twice.
        std::vector<int> excluded;
        // Partners that have no teacher yet add nothing here, but they will exclude this bundle's
        // teacher when their turn comes. That is how the two classes of an English group get
        // different teachers.
        for (int a : b.atribuicoes) {
            const int g = m_assignments[a].grupo;
            if (g < 0)
                continue;
            for (int other : m_groups[g].membros)
                for (int t : m_assignments[other].docentes)
                    excluded.push_back(t);
        }
        int chosen = -1;
        for (int t = 0; t < static_cast<int>(m_teachers.size()); ++t) {
            if (m_teachers[t].grupo != grupo ||
                std::find(excluded.begin(), excluded.end(), t) != excluded.end() ||
                m_teacherLoad[t] + b.horas > teachingCapacity(t))
                continue;
            // With 3 hours to give and a limit of 18, a teacher with 15 hours is preferred to one
            // with 12. Equal loads keep the lower index.
            if (chosen < 0 || m_teacherLoad[t] > m_teacherLoad[chosen])
                chosen = t; // fill a timetable before opening another
        }
        if (chosen < 0) {
            chosen = NewTeacher(grupo);
            // The call also creates the capacity entry that the next line may raise. The lowest
            // capacity drawn is 14 - 6 = 8, so only a bundle of more than 8 hours needs raising.
            if (b.horas > teachingCapacity(chosen))
                capacity[chosen] = b.horas;
        }
        for (int a : b.atribuicoes)
            m_assignments[a].docentes.push_back(chosen);
        m_teacherLoad[chosen] += b.horas;
    }
    // The school librarian teaches no class.
    const int librarian = NewTeacher(2);
    m_teachers[librarian].categoria = QStringLiteral("QA");
    m_teachers[librarian].horasContratadas = 22.0;
}

// A mark holds its owner, day, hour, tipoHora and a text. For classes, teachers and assignments
// the placement obeys only tipoHora 0, so each such mark takes away a position and too many leave
// no timetable.
void CDemoSchool::BuildMarks() {
    CDemoRandom random(m_seed ^ 0x4444);
    const int days = NumDias();
    const std::vector<int> morning = {1, 2, 4, 5};
    const std::vector<int> afternoon = {9, 11, 12, 13};
    for (int t = 0; t < static_cast<int>(m_classes.size()); ++t) {
        const SClass& c = m_classes[t];
        if (c.ano <= 9) {
            // Wednesday afternoon is kept for school sports; mornings are the first choice.
            for (int h : afternoon)
                m_classMarks.push_back({t, 3, h, 0, QString()});
            for (int d = 1; d <= days; ++d)
                for (int h : morning)
                    m_classMarks.push_back({t, d, h, 1, QString()});
        } else {
            if (c.ano == 12)
                m_classMarks.push_back({t, 5, 13, 0, QString()});
            // Day 5 is left out for year 12 because its hour 13 already has the forbidding mark
            // above, and a second mark would contradict it.
            for (int d = 1; d <= days; ++d)
                if (!(c.ano == 12 && d == 5))
                    m_classMarks.push_back({t, d, 13, 3, QString()});
        }
    }
    for (int t = 0; t < static_cast<int>(m_teachers.size()); ++t) {
        // The three values are drawn for each teacher even when no mark follows, so changing the
        // percentages does not alter the draws of later teachers. About 30 percent get a forbidden
        // half day, 25 percent a half day with tipoHora 1 and the rest no marks.
        const int roll = random.Below(100);
        const int day = 1 + random.Below(days);
        const auto& part = random.Chance(50) ? morning : afternoon;
        if (roll < 30) {
            for (int h : part)
                m_teacherMarks.push_back({t, day, h, 0, QString()});
        } else if (roll < 55) {
            for (int h : part)
                m_teacherMarks.push_back({t, day, h, 1, QString()});
            // Takes the next day, wrapping at the end of the week: with 5 days, day 2 gives 3 and
            // day 5 gives 1. It never falls on the day already marked.
            const int other = 1 + (day % days);
            m_teacherMarks.push_back({t, other, 13, 2, QString()});
        }
    }
    for (int a = 0; a < static_cast<int>(m_assignments.size()); ++a) {
        const QString& sigla = m_subjects[m_assignments[a].disciplina].sigla;
        if (sigla == QLatin1String("EF")) {
            // No physical education straight after lunch.
            for (int d = 1; d <= days; ++d)
                m_assignmentMarks.push_back({a, d, 8, 0, QString()});
        } else if (sigla == QLatin1String("EMRC")) {
            // An optional subject is best at the end of the day.
            for (int d = 1; d <= days; ++d)
                m_assignmentMarks.push_back({a, d, 13, 1, QString()});
        }
    }
    // Gives the first room of the type, or the last one when last is true, and -1 if there is
    // none. BuildRooms makes each type for each size, so the marks below get a valid index.
    auto firstRoom = [&](const char* tipo, bool last) {
        int found = -1;
        for (int r = 0; r < static_cast<int>(m_rooms.size()); ++r)
            if (m_rooms[r].tipo == QLatin1String(tipo) && (found < 0 || last))
                found = r;
        return found;
    };
    const int lab = firstRoom("LAB", false);
    for (int h : {11, 12, 13})
        m_roomMarks.push_back({lab, 5, h, 0, QString()});
    const int gym = firstRoom("GIM", true);
    for (int h : {11, 12})
        m_roomMarks.push_back({gym, 3, h, 1, QStringLiteral("Desporto Escolar")});
    m_roomMarks.push_back({firstRoom("SN", true), 2, 13, 1, QStringLiteral("Reunião de Departamento")});
}

// The spacings are only recorded here. CDemoPlacement does not read them, so the timetable it
// builds may break them.
void CDemoSchool::BuildSpacings() {
    // Looks only at assignments of the whole class, so the laboratory halves of FQA and BG are
    // passed over. The years and courses tested below all have the subjects asked for, so -1 is
    // not stored.
    auto find = [&](int turma, const char* subject, const char* tipo) {
        const int s = SubjectIndex(QString::fromLatin1(subject));
        for (int a = 0; a < static_cast<int>(m_assignments.size()); ++a)
            if (m_assignments[a].turma == turma && m_assignments[a].disciplina == s &&
                m_assignments[a].tipoAula == QLatin1String(tipo) && m_assignments[a].divisao == 0)
                return a;
        return -1;
    };
    int numero = 1;
    for (int t = 0; t < static_cast<int>(m_classes.size()); ++t) {
        const SClass& c = m_classes[t];
        if (c.ano == 7) // Mathematics not on two days in a row
            m_spacings.push_back({numero++, {find(t, "MAT", "Teo")}, 1, 0, true, false, true});
        else if (c.ano == 10 && c.curso == CursoCT) // the two sciences not back to back
            m_spacings.push_back(
                {numero++, {find(t, "FQA", "Teo"), find(t, "BG", "Teo")}, 0, 1, true, false, false});
        else if (c.ano == 12)
            m_spacings.push_back({numero++, {find(t, "PORT", "Teo")}, 1, 0, true, false, true});
    }
}

// Passes *this before the constructor has finished, so the placement may use only what the earlier
// steps have built. m_services, m_supports and m_directors are still empty at this point.
void CDemoSchool::PlaceLessons() {
    CDemoPlacement placement(*this);
    // Run leaves a partial timetable in m_lessons when it fails, and throwing keeps a school in
    // that state from being used.
    if (!placement.Run(m_seed ^ 0x5555, &m_lessons))
        throw std::runtime_error("demo school: the constructive placement found no timetable");
}

void CDemoSchool::BuildDuties() {
    const int days = NumDias();
    // One mask per teacher and day, at index teacher * days + day - 1, with bit h for hour h, as
    // in the placement. Lessons fill busy; only marks with tipoHora 0 fill ban.
    std::vector<std::uint32_t> busy(m_teachers.size() * days, 0), ban(m_teachers.size() * days, 0);
    for (const auto& l : m_lessons)
        for (int t : m_assignments[l.atribuicao].docentes)
            for (int h = l.hora; h < l.hora + l.duracao; ++h)
                busy[t * days + l.dia - 1] |= std::uint32_t{1} << h;
    for (const auto& m : m_teacherMarks)
        if (m.tipoHora == 0)
            ban[m.owner * days + m.dia - 1] |= std::uint32_t{1} << m.hora;

    // One row per teacher and duty: a second class directed adds its hours.
    auto addService = [&](int docente, int horaExtra, double carga) {
        // A teacher who directs two classes ends with one row of 4.0 hours, not two rows of 2.0.
        for (auto& s : m_services)
            if (s.docente == docente && s.horaExtra == horaExtra) {
                s.carga += carga;
                return;
            }
        m_services.push_back({docente, horaExtra, carga});
    };
    // Class directors: a teacher of the class who directs no other class yet.
    std::vector<int> directs(m_teachers.size(), 0);
    for (int t = 0; t < static_cast<int>(m_classes.size()); ++t) {
        // Only ungrouped assignments count, so a teacher who sees just part of the class, in an
        // option for instance, cannot direct it. The theory teacher of a split subject still
        // qualifies.
        std::vector<int> teachers;
        for (const auto& a : m_assignments)
            if (a.turma == t && a.grupo < 0)
                for (int d : a.docentes)
                    if (std::find(teachers.begin(), teachers.end(), d) == teachers.end())
                        teachers.push_back(d);
        // Both roles go to the teacher who directs the fewest classes so far, with ties going to
        // the first found. Each class has ungrouped lessons, so a director is always found,
        // whereas secretary stays -1 if only one teacher qualifies.
        int director = -1, secretary = -1;
        for (int d : teachers)
            if (director < 0 || directs[d] < directs[director])
                director = d;
        for (int d : teachers)
            if (d != director && (secretary < 0 || directs[d] < directs[secretary]))
                secretary = d;
        ++directs[director];
        int room = m_classes[t].salaPreferencial;
        if (room < 0) { // the normal rooms, which come first, host the class meetings in turn
            int normal = 0;
            while (normal < static_cast<int>(m_rooms.size()) && m_rooms[normal].tipo == QLatin1String("SN"))
                ++normal;
            // With 23 normal rooms, the class at index 25 meets in room 2.
            room = t % normal;
        }
        // The last value runs from 1 to 99 and then starts again, so the hundredth class of the
        // large school gets 1.
        m_directors.push_back({t, director, secretary, -1, room, t % 99 + 1});
        addService(director, 1, 2.0);
    }
    // Coordinators: the first teacher of each department.
    std::vector<bool> coordinated(m_teacherGroups.size() + 1, false);
    for (int t = 0; t < static_cast<int>(m_teachers.size()); ++t) {
        const int g = m_teachers[t].grupo;
        // The load must be above zero, which keeps the librarian, who belongs to a group but
        // teaches nothing, from becoming its coordinator.
        if (g > 0 && !coordinated[g] && m_teacherLoad[t] > 0) {
            coordinated[g] = true;
            addService(t, 3, 2.0);
        }
    }
    const int librarian = static_cast<int>(m_teachers.size()) - 1;
    addService(librarian, 4, 12.0);
    // Support lessons, within the contract: one a day, right after the day's
    // last lesson, on the days that have lessons.
    for (int t = 0; t < static_cast<int>(m_teachers.size()); ++t) {
        // Adds up teaching and all duties given so far, so the directors, coordinators and
        // librarian must have their rows before this loop.
        double service = m_teacherLoad[t];
        for (const auto& s : m_services)
            if (s.docente == t)
                service += s.carga;
        // A contract of 22 with 18 hours of teaching and 2 of direction leaves room for 2 support
        // lessons, and with 21 hours in use for 1. Zero or a negative result places none.
        const int wanted = std::min(2, static_cast<int>(m_teachers[t].horasContratadas - service));
        int placed = 0;
        for (int d = 1; d <= days && placed < wanted; ++d) {
            const std::uint32_t dayBusy = busy[t * days + d - 1];
            if (dayBusy == 0)
                continue;
            // The start is the hour after the highest busy bit. If the last lesson is in hour 9, h
            // starts at 32 - 22 = 10, which is a break, and the support goes to hour 11. A day
            // that ends in hour 13 offers nothing, and the next day is tried.
            for (int h = 32 - std::countl_zero(dayBusy); h <= NumHoras(); ++h) {
                const std::uint32_t bit = std::uint32_t{1} << h;
                if (!IsHoraLectiva(h) || (ban[t * days + d - 1] & bit))
                    continue;
                busy[t * days + d - 1] |= bit;
                m_supports.push_back({t, d, h, 2});
                ++placed;
                break;
            }
        }
        // Only the hours really placed are charged, which may be fewer than wanted when free hours
        // after the lessons are short.
        if (placed > 0)
            addService(t, 2, static_cast<double>(placed));
    }
}

// The type depends on the lesson as well as the subject: FQA needs SN for Teo but LAB for Lab. The
// placement uses the result both to rank units by difficulty and to filter rooms, so a lesson type
// without a branch here would match no room.
QString CDemoSchool::RoomTypeOf(const SAssignment& a) const {
    const SSubject& s = m_subjects[a.disciplina];
    if (a.tipoAula == QLatin1String("Teo"))
        return s.salaTeorica;
    if (a.tipoAula == QLatin1String("Pra"))
        return s.salaPratica;
    if (a.tipoAula == QLatin1String("TP"))
        return s.salaTeoricaPratica;
    if (a.tipoAula == QLatin1String("Lab"))
        return s.salaLaboratorio;
    return QString();
}
