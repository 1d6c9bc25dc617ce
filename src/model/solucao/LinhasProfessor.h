#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class CADODatabase;
class CApoioSet;
class CProibProfSet;
class CSolucaoHorario;
class Professor;
class ProfessorHorario;
class TEpoca;
class TurmaHorario;

// What a term stores for its teachers beside their assignments and lessons: forbidden and
// preferred hours (ProibicaoDocentes), the comment, legend place and print flag
// (ObservacoesDocente), covered times (AulasApoio), services (ServicoDocente) and, read for one
// teacher, the classes he directs (DirectorTurma).
//
// A teacher's timetable takes all of them whenever it is made: by the load of the term, by the
// assignment editor, the teacher form, an import or a separate solution. The savers rewrite each
// changed cell and the teacher's notes from memory, so a row that memory never read would be
// deleted or overwritten by the next save; and the placement questions, the optimiser and the
// report of broken rules see only what memory holds.
class CLinhasProfessor {
public:
    // The class timetable of a sigla where the caller keeps it (null when none).
    using ProcuraTurma = std::function<TurmaHorario*(const QString&)>;
    // A problem with a row, in the three parts of the error box. Only the load tells them: a
    // timetable made later reads rows the load has already checked, or would have.
    using Relato = std::function<void(const QString&, const QString&, const QString&)>;

    struct SMarca {
        int dia;
        int hora;
        int tipo;
    };
    struct SObservacoes {
        QString comentario;
        int px;
        int py;
        bool impressao;
    };
    struct SApoio {
        int dia;
        int hora;
        int chave;
    };
    struct SServico {
        int chave;
        double carga;
    };
    // A role the teacher holds in a class: 0 director, 1 first secretary, 2 second secretary.
    struct SPapel {
        QString turma;
        int papel;
    };
    struct SLinhas {
        std::vector<SMarca> marcas;
        std::optional<SObservacoes> observacoes;
        std::vector<SApoio> apoios;
        std::vector<SServico> servicos;
        std::vector<SPapel> papeis;
    };

    // Reads the term's rows of every teacher (numero 0) or of one teacher; only the rows of one
    // teacher take his roles in the classes (the load reads the classes' own rows). A database
    // error is shown and ends the read: false then, with what was read so far. The forbidden
    // hours and the covered times may come from reads of the term made already (the load's).
    bool Le(CADODatabase* db, int numEpoca, int numero = 0, CProibProfSet* marcasLidas = nullptr,
            CApoioSet* apoiosLidos = nullptr);
    // Only the forbidden and preferred hours of one teacher.
    bool LeMarcas(CADODatabase* db, int numEpoca, int numero);

    // The teachers the rows name, in increasing number, and each one's rows (null when none).
    std::vector<int> GetNumeros() const;
    const SLinhas* GetLinhas(int numero) const;
    // Whether the teacher's covered times (inside the term's grid) or services tie him to the
    // term: the load gives such a teacher a timetable even without a class.
    bool TemServico(int numero, const TEpoca* epoca) const;
    // Tells every row of a teacher the school does not have, as the load does.
    void RelataInexistente(int numero, const Relato& relato) const;

    // Puts the teacher's rows into his timetable. Rows outside the term's grid and services of an
    // extra hour the term does not name are left out (and told, with relato); a covered time of
    // an unnamed extra hour is placed with code 0. Roles go to the classes turma finds.
    void Aplica(ProfessorHorario* horario, const TEpoca* epoca, const ProcuraTurma& turma = {},
                const Relato& relato = {}) const;

    // A new timetable of the teacher in the solution's term: its lunch window and breaks, and every
    // row the term stores for him; nothing in it counts as changed. It is in no list: the caller
    // gives it to the solution, or keeps it. Roles go to the classes turma finds, else to the
    // solution's. CriaHorario reads the teacher's rows; Cria takes them from those read already
    // (a solution that makes many teachers reads the term's rows once).
    static ProfessorHorario* CriaHorario(CSolucaoHorario* solucao, Professor* professor,
                                         const ProcuraTurma& turma = {});
    ProfessorHorario* Cria(CSolucaoHorario* solucao, Professor* professor,
                           const ProcuraTurma& turma = {}) const;

private:
    // The forbidden and preferred hours of the rows filtro names (those of a read made already,
    // when given); a database error reaches the caller.
    void LeTabelaMarcas(CADODatabase* db, const QString& filtro, const QVariantList& valores,
                        CProibProfSet* lidas = nullptr);

    std::map<int, SLinhas> m_Linhas;
};
