#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CADODatabase;

// A realistic Portuguese secondary school (7th to 12th year) for the main
// job, the tests and the benchmarks. The school is built in memory by the
// constructor from a fixed seed with its own random engine, so every run
// gives the same rows. Writing it creates a new database through the schema
// and inserts every row with bound values in one transaction.
//
// The generator always places every lesson itself (a simple constructive
// placement that keeps the hard rules of the written optimisation
// parameters) and chooses the support lessons on hours that placement left
// free, so the school is known to be solvable. The lessons are written only
// for the placed variant; by default the optimiser starts from nothing.
class CDemoSchool {
public:
    enum class ESize { Small, Normal, Large };
    struct SSizeName {
        const char* name;
        ESize size;
    };
    // The sizes with the names the command line and the benchmarks give them, smallest first.
    static constexpr std::array<SSizeName, 3> Sizes{
        {{"small", ESize::Small}, {"normal", ESize::Normal}, {"large", ESize::Large}}};

    static constexpr int NumEpoca = 1; // the one term
    static constexpr int NameSet = 1;  // index of its day, hour and extra-hour names
    static constexpr double TemposHora = 1.0;

    // Limits and weights of the ParametrosOptimizacao row, in the column
    // order of the table (NumEpoca left out).
    struct SParam {
        const char* column;
        int value;
    };

    struct SHour {
        QString name;
        int tipoHora; // 1 teaching hour, 0 break
    };
    struct SRoomType {
        QString sigla, descricao;
    };
    struct SRoom {
        QString sigla, tipo, codigo;
        int capacidade;
    };
    struct SCategory {
        QString sigla, descricao;
        double maxHorasDia, maxHoras;
    };
    struct STeacherGroup {
        int id;
        QString codigo, descricao;
    };
    struct STeacher {
        int numero;
        QString nome, codigo, categoria, grau, email;
        double horasContratadas;
        int grupo; // IDGrupo, 0 none
    };
    struct SSubject {
        QString sigla, nome, codigo;
        int grupo; // teacher group that teaches it
        // Room type per lesson type; empty when the subject has none.
        QString salaTeorica, salaPratica, salaTeoricaPratica, salaLaboratorio;
    };
    struct SCourse {
        int codigo;
        QString sigla, designacao, codigoXml;
    };
    struct SClass {
        QString sigla, titulo;
        int curso; // Cursos.Codigo
        int ano;   // 7 .. 12
        int alunos;
        int salaPreferencial; // room index, -1 none
    };
    struct SAssignment {
        int turma;      // class index
        int disciplina; // subject index
        QString tipoAula;
        int divisao; // 0 whole class, 1.. a division
        int alunos;
        int salaPreferencial; // room index, -1 none
        bool opcao;
        QString nomeTurno;
        std::vector<int> duracoes;
        std::vector<int> docentes; // teacher indices
        int grupo = -1;            // subject group index, -1 none
        int Horas() const;
    };
    struct SGroup {
        QString nome;
        bool mesmaSala;
        std::vector<int> membros; // assignment indices
    };
    struct SSpacing {
        int numero;
        std::vector<int> atribuicoes;
        int dias, horas;
        bool soTurma, almoco, mesmaDisciplina;
    };
    // A forbidden hour (tipoHora 0), a preference level (1..3) or, for rooms,
    // a reservation (1, with a text).
    struct SMark {
        int owner; // class, teacher, room or assignment index
        int dia, hora, tipoHora;
        QString texto;
    };
    // One placed lesson block of an assignment.
    struct SLesson {
        int atribuicao;
        int dia, hora, duracao;
        int sala; // room index
    };
    struct SSupport {
        int docente, dia, hora, horaExtra;
    };
    struct SService {
        int docente, horaExtra;
        double carga;
    };
    struct SDirector {
        int turma, docente, secretario1, secretario2, sala, ordem; // -1 none
    };

    explicit CDemoSchool(ESize size = ESize::Normal);

    // Creates a new database file at path with the schema and writes the
    // school into it (CDatabaseSchema::CreateDatabaseFile). Refuses a path
    // where a file exists already. Returns false with a message in the
    // system's words when nothing was written; aviso gets what the making has
    // to tell the user (a file beside the name set aside), empty when nothing.
    bool CreateDatabase(const QString& path, bool placed, QString* error = nullptr,
                        QString* aviso = nullptr) const;
    // Writes the school into an open database that holds the schema and no
    // school yet, in one transaction. Database errors reach the caller
    // (CADOException) after the rollback.
    void Write(CADODatabase* db, bool placed) const;

    static bool ParseSize(const QString& text, ESize* size);

    ESize Size() const { return m_size; }
    int NumDias() const { return 5; }
    int NumHoras() const { return static_cast<int>(m_hours.size()); }
    bool IsHoraLectiva(int hora) const;
    int InicioAlmoco() const { return 6; }
    int FimAlmoco() const { return 8; }
    int DuracaoAlmoco() const { return 1; }
    // The limits the placement keeps (hours); the same as in the parameter row.
    int TurmaMaxHorasDia() const;
    int TurmaMaxHorasSeguidas() const;
    int DocMaxHorasDia() const;
    int DocMaxHorasSeguidas() const;

    const std::vector<SHour>& Hours() const { return m_hours; }
    const std::vector<SRoomType>& RoomTypes() const { return m_roomTypes; }
    const std::vector<SRoom>& Rooms() const { return m_rooms; }
    const std::vector<SCategory>& Categories() const { return m_categories; }
    const std::vector<STeacherGroup>& TeacherGroups() const { return m_teacherGroups; }
    const std::vector<STeacher>& Teachers() const { return m_teachers; }
    const std::vector<SSubject>& Subjects() const { return m_subjects; }
    const std::vector<SCourse>& Courses() const { return m_courses; }
    const std::vector<SClass>& Classes() const { return m_classes; }
    const std::vector<SAssignment>& Assignments() const { return m_assignments; }
    const std::vector<SGroup>& Groups() const { return m_groups; }
    const std::vector<SSpacing>& Spacings() const { return m_spacings; }
    const std::vector<SMark>& ClassMarks() const { return m_classMarks; }
    const std::vector<SMark>& TeacherMarks() const { return m_teacherMarks; }
    const std::vector<SMark>& RoomMarks() const { return m_roomMarks; }
    const std::vector<SMark>& AssignmentMarks() const { return m_assignmentMarks; }
    const std::vector<SLesson>& Lessons() const { return m_lessons; }
    const std::vector<SSupport>& Supports() const { return m_supports; }
    const std::vector<SService>& Services() const { return m_services; }
    const std::vector<SDirector>& Directors() const { return m_directors; }
    const std::vector<SParam>& Parameters() const { return m_parameters; }
    // The room type sigla an assignment's lessons need.
    QString RoomTypeOf(const SAssignment& a) const;

private:
    void BuildCalendar();
    void BuildCatalog();
    void BuildRooms();
    void BuildClasses();
    void BuildAssignments();
    void AssignTeachers();
    void BuildMarks();
    void BuildSpacings();
    void PlaceLessons();
    void BuildDuties();

    int AddAssignment(int turma, const QString& subject, const QString& tipoAula, std::vector<int> duracoes,
                      int divisao = 0, bool opcao = false);
    int SubjectIndex(const QString& sigla) const;
    int NewTeacher(int grupo);

    void WriteRows(CADODatabase* db, bool placed) const;

    ESize m_size;
    std::uint64_t m_seed;
    std::vector<SHour> m_hours;
    std::vector<QString> m_dayNames;
    std::vector<QString> m_extraHourNames; // key = index + 1
    std::vector<SRoomType> m_roomTypes;
    std::vector<SRoom> m_rooms;
    std::vector<SCategory> m_categories;
    std::vector<STeacherGroup> m_teacherGroups;
    std::vector<STeacher> m_teachers;
    std::vector<SSubject> m_subjects;
    std::vector<SCourse> m_courses;
    std::vector<SClass> m_classes;
    std::vector<SAssignment> m_assignments;
    std::vector<SGroup> m_groups;
    std::vector<SSpacing> m_spacings;
    std::vector<SMark> m_classMarks, m_teacherMarks, m_roomMarks, m_assignmentMarks;
    std::vector<SLesson> m_lessons;
    std::vector<SSupport> m_supports;
    std::vector<SService> m_services;
    std::vector<SDirector> m_directors;
    std::vector<SParam> m_parameters;
    std::vector<int> m_teacherLoad; // weekly hours assigned, by teacher index
};
