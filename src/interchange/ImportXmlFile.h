#pragma once

#include "interchange/IndiceImportacao.h"
#include "interchange/MemoriaImportacao.h"
#include "interchange/ProgressoImportacao.h"
#include "interchange/XmlDocumento.h"
#include "model/BugData.h"
#include "model/LessonType.h"
#include "store/IndiceLista.h"

#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CADOCommand;
class CADODatabase;
class CADOException;
class CCurso;
class CExportCursoXmlSet;
class CExportPlanoCursoXmlSet;
class Disciplina;
class CSolucaoHorario;
class DiscAtrib;
class Professor;
class ProfessorHorario;
class Sala;
class TabHora;
class TEpoca;
class Turma;
class TurmaHorario;

// Thrown when a database error ended the import's transaction on its own (a trigger's
// RAISE(ROLLBACK), a full disk): nothing more may be written, the whole import fails with the
// error's text. No reader's handler catches it.
struct CImportInterrompida {
    QString texto;
};

// The reader of the XML files of the outside school platforms SiGES-DIGITALIS and NONIO into one
// target term: one document at a time, eleven element readers and the record writers behind
// them. SiGES-DIGITALIS (flag off) fills the code-mapping tables and checks the teachers it
// names; NONIO (flag on) also creates and updates the school's courses, subjects, teachers,
// rooms, classes and the assignments of every class.
//
// Every data problem becomes a BugData row of the caller's array; a problem never stops a
// reader by itself. Database errors are caught per record (the writer's row), per element (the
// reader's row) and around each reader (the reader answers false, with GetLastError). The caller
// runs the import in one transaction: a reader's false rolls it all back.
//
// Lookups of codes and siglas ignore case, as the database's text keys do; the values the
// writers store are the database's own (the sigla of the record found), so memory and database
// name a record alike. Memory changes are reported to the journal, when one is given, so that a
// rolled-back import can put memory back.
class CImportXmlFile {
public:
    CImportXmlFile(TabHora* tab, TEpoca* epoca, bool nonio, CMemoriaImportacao* memoria = nullptr);
    ~CImportXmlFile();
    CImportXmlFile(const CImportXmlFile&) = delete;
    CImportXmlFile& operator=(const CImportXmlFile&) = delete;

    // Why a file could not be loaded, for the message that the window's thread shows.
    struct SFalhaCarga {
        enum ETipo { Nenhuma, Inexistente, Invalido, Excepcao, Interrompida, FormatoErrado };
        ETipo tipo = Nenhuma;
        QString caminho;
        QString nome;
        QString razao;
    };

    // Loads the file (the messages of a missing or malformed file shown); false leaves no document.
    bool LoadXmlFile(const QString& caminho);
    // The same without a message, on any thread: false with the failure, which MostraFalha shows.
    // The read reports to the progress and stops when it is cancelled. A file with a record that
    // would write more rows than CLinhasRegisto allows is refused as a malformed one.
    bool LeFicheiro(const QString& caminho, SFalhaCarga& falha);
    static void MostraFalha(const SFalhaCarga& falha);
    // Where the readers report each record and learn that the user wants them to stop (none by
    // default).
    void SetProgresso(CProgressoImportacao* progresso) { m_pProgresso = progresso; }
    const CXmlDocumento& GetDocumento() const { return m_Documento; }
    // The name of the last file loaded, without its folder.
    const QString& GetNomeFicheiro() const { return m_sNomeFicheiro; }
    // The text of the error that ended the last reader; empty when none did.
    const QString& GetLastError() const { return m_sLastError; }

    // Element readers of the loaded document.
    bool ReadXmlHorarioInstituicao(std::vector<BugData>& erros);
    bool ReadXmlSalas(std::vector<BugData>& erros);
    bool ReadXmlDisciplinas(std::vector<BugData>& erros);
    bool ReadXmlDocentes(std::vector<BugData>& erros);
    bool ReadXmlTurmas(std::vector<BugData>& erros);
    bool ReadXmlCursos(std::vector<BugData>& erros);
    bool ReadXmlPlanosCursos(std::vector<BugData>& erros);
    bool ReadXmlCursosComPlanosCurriculares(std::vector<BugData>& erros);
    bool ReadXmlPlanoCurricular(xmlNodePtr plano, const QString& codigoCurso, std::vector<BugData>& erros);
    bool ReadXmlAulasDisciplinas(std::vector<BugData>& erros);
    bool ReadXmlAulaDisciplina(xmlNodePtr aula, const QString& codigo, std::vector<BugData>& erros);

    // Record writers of the reference records.
    bool ImportSala(QString sigla, QString codigo, int capacidade, QString caracteristicas, QString nome,
                    std::vector<BugData>& erros);
    QString ImportTipoSala(QString caracteristicas, std::vector<BugData>& erros);
    bool ImportDisciplina(QString sigla, QString codigo, QString nome, std::vector<BugData>& erros);
    bool ImportDocente(QString codigo, QString nome, QString categoria, QString grupo,
                       std::vector<BugData>& erros);
    QString ImportCategoria(QString texto, std::vector<BugData>& erros);
    int ImportGrupoDocentes(QString texto, std::vector<BugData>& erros);
    bool ImportCurso(QString sigla, QString codigo, QString nome, std::vector<BugData>& erros);
    // A new sigla: kind 2 "CAT_" for categories, 3 "TIPO_" for room types, followed by one more
    // than the highest number in use after that prefix; empty for another kind or after a
    // database error.
    QString FindNewSigla(int tipo);

    // Record writers of the lessons.
    bool ImportTipologia(Disciplina* disciplina, LessonType tipo, QString codigo,
                         std::vector<BugData>& erros);
    CCurso* GetCurso(QString codigo, int& ano);
    // The class timetable of the current solution (none when the target is another term); the
    // sigla the database holds for the class in siglaRegisto.
    TurmaHorario* ImportTurmaHorario(QString sigla, CCurso* curso, int ano, std::vector<BugData>& erros,
                                     QString* siglaRegisto = nullptr);
    bool AddToPlanoCurso(QString sigla, CCurso* curso, int ano, std::vector<BugData>& erros);
    // `recusada` tells whether the weekly hours with this lesson went beyond what the term's load
    // takes (a row; nothing written).
    bool ImportAulaDiscAtrib(Disciplina* disciplina, QString sigla, TurmaHorario* turma, LessonType tipo,
                             int divisao, int periodos, int alunos, std::vector<BugData>& erros,
                             bool* recusada = nullptr);
    bool ImportAulaDocente(Disciplina* disciplina, QString sigla, LessonType tipo, int divisao,
                           Professor* professor, std::vector<BugData>& erros);

    // Text helpers of the readers, by characters (never by UTF-16 units).
    static QString Corta(const QString& texto, int largura);
    static QString Ultimos(const QString& texto, int largura);
    static int Caracteres(const QString& texto);
    // A value as a row of the list shows it: a long one cut, with an ellipsis.
    static QString Mostra(const QString& valor);
    // Leading white space, an optional sign, the digits up to the first other character; 0 without
    // digits; held within int.
    static int Numero(const QString& texto);
    // The same, false when the digits go beyond int.
    static bool Numero(const QString& texto, int& valor);

    // The limits of the forms that the imported values are held to.
    static constexpr int MinAlunos = 1;
    static constexpr int MaxAlunos = 999;
    static constexpr int MaxCapacidade = 999;
    static constexpr int MaxDivisao = 99;

private:
    // Reports one more record to the progress; throws CImportCancelada when the user asked to stop.
    void Avanca();
    // The same between two rows of one record (and two items of a long list within one): the
    // window takes its events, and a cancel is seen before the next row is written.
    void AvancaLinha();
    // A value longer than the defined width of the column it names (0: no limit): the row
    // "registo" / "erro" + " <campo> com mais de <largura> caracteres." is added (once) and the
    // answer is false; the value itself is shown cut in the row.
    bool Cabe(const QString& valor, int largura, const QString& campo, const QString& registo,
              const QString& erro, std::vector<BugData>& erros);
    // The row of a number beyond the limits of its field: "erro" + " <campo> fora dos limites
    // (<minimo> a <maximo>): <valor>." (once); false.
    bool ForaDosLimites(const QString& campo, const QString& valor, const QString& minimo,
                        const QString& maximo, const QString& registo, const QString& erro,
                        std::vector<BugData>& erros);
    // The row of a record left out for an element it lacks: "erro" + " <campo> em falta." (once);
    // false.
    bool EmFalta(const QString& campo, const QString& registo, const QString& erro,
                 std::vector<BugData>& erros);
    // The row of a course left out for its empty sigla or code, or its missing name.
    void CursoEmFalta(const QString& sigla, const QString& codigo, std::vector<BugData>& erros);
    // A number as the rows write it (Portuguese decimal comma, no grouping).
    static QString Decimal(double valor);
    // Look-ups of the readers by columns without an index of their own, each table read once
    // (CIndiceImportacao): the sigla of the school's room or subject of that code, empty when
    // none.
    QString SalaPorCodigo(const QString& codigo);
    QString DisciplinaPorCodigo(const QString& codigo);
    // Whether a subject mapping of that code exists, in any term.
    bool IsDisciplinaXml(const QString& codigo);
    // Whether the target term maps a subject of that sigla.
    bool IsSiglaDisciplinaXml(const QString& sigla);
    // The store's records and the solution's timetables by their keys, as the store's own
    // look-ups compare them (CIndiceLista).
    Disciplina* DisciplinaDaSigla(const QString& sigla);
    Sala* SalaDaSigla(const QString& sigla);
    Turma* TurmaDaSigla(const QString& sigla);
    TurmaHorario* HorarioDaTurma(CSolucaoHorario* solucao, const QString& sigla);
    ProfessorHorario* HorarioDoProfessor(CSolucaoHorario* solucao, int numero);
    // The class timetable's assignment of that subject, lesson type and division, as
    // TurmaHorario::FindDiscNum finds it; null when none.
    DiscAtrib* DiscDaTurma(TurmaHorario* turma, const QString& sigla, LessonType tipo, int divisao);
    // The keys of a subject assignment of the target term (class, subject, lesson type, division)
    // and of a teacher's, in the indexes of their tables.
    static QString ChaveAtribuicao(const QString& turma, const QString& disciplina, const QString& tipo,
                                   int divisao);
    static QString ChaveAtribuicaoDocente(const QString& turma, const QString& disciplina,
                                          const QString& tipo, int turno, int numDoc);
    CADODatabase* BD() const;
    bool IsEpocaCorrente() const;
    // The defined width of a text column; 0 (no cut) when unknown.
    int Largura(const char* tabela, const char* coluna) const;
    // A database error caught by a handler: when it ended the import's transaction, nothing more
    // may be written and CImportInterrompida is thrown.
    void VerificaTransaccao(const CADOException& e) const;
    // A reader's work under its whole-work handler: the last error text cleared first; a database
    // or framework error logged (with the format, or alone), kept as the last error text, and the
    // answer false.
    bool Leitura(const char* formatoLog, const std::function<bool()>& trabalho);
    Professor* ProcuraProfessor(const QString& codigo);
    // A new record appended to one of the store's arrays, told to the journal.
    template <class T> T* Junta(std::vector<std::unique_ptr<T>>& lista, std::unique_ptr<T> novo) {
        T* registo = novo.get();
        lista.push_back(std::move(novo));
        if (m_pMemoria)
            m_pMemoria->Acrescentado(lista, registo);
        return registo;
    }
    // A record about to change, told to the journal.
    template <class T> void Altera(T* registo) {
        if (m_pMemoria && registo)
            m_pMemoria->Alterado(registo);
    }
    // The mapping row of one course; false, with its row, after a database error.
    bool EscreveCursoXml(CExportCursoXmlSet& rs, const QString& sigla, const QString& codigo,
                         std::vector<BugData>& erros);
    // The rows of one course plan: one per "DisciplinaDoPlano" with a subject code, each error
    // its own row.
    void EscrevePlano(CExportPlanoCursoXmlSet& rs, xmlNodePtr plano, const QString& codigo,
                      const QString& codigoCurso, int ano, std::vector<BugData>& erros);
    // A row at the end; the unique form adds it unless an identical row is there and answers
    // whether it added it.
    static void Acrescenta(std::vector<BugData>& erros, const QString& registo, const QString& erro);
    bool AcrescentaUnica(std::vector<BugData>& erros, const QString& registo, const QString& erro);
    // A line of the trace log at level 3.
    static void Log(const QString& texto);
    static void Log(const char* formato, const QString& texto);

    TabHora* m_pTab;
    TEpoca* m_pEpoca;
    QString m_sLastError;
    CXmlDocumento m_Documento;
    QString m_sNomeFicheiro;
    bool m_bNonio;
    CMemoriaImportacao* m_pMemoria;
    CProgressoImportacao* m_pProgresso = nullptr;
    // The rows of the array last given to AcrescentaUnica, as far as it has seen them.
    const std::vector<BugData>* m_pLinhas = nullptr;
    size_t m_nLinhasVistas = 0;
    QString m_sUltimaLinha;
    std::unordered_set<QString> m_Linhas;
    mutable std::unordered_map<QString, int> m_Larguras;
    CIndiceImportacao m_SalasPorCodigo;
    CIndiceImportacao m_DisciplinasPorCodigo;
    CIndiceImportacao m_CodigosDisciplinasXml;
    CIndiceImportacao m_SiglasDisciplinasXml;
    // The class mappings of every term (a SiGES-DIGITALIS class mapped in any term is not again).
    CIndiceImportacao m_TurmasXmlTodas;
    // The first course plan row of a subject code in the target term: course code and year.
    CIndiceImportacao m_PlanosPorDisciplina;
    CIndiceLista<Disciplina, QString> m_Disciplinas;
    CIndiceLista<Sala, QString> m_Salas;
    CIndiceLista<Turma, QString> m_Turmas;
    CIndiceLista<Professor, QString> m_ProfessoresPorCodigo;
    CIndiceLista<TurmaHorario, QString> m_HorariosTurmas;
    CIndiceLista<ProfessorHorario, int> m_HorariosProfessores;
    std::unordered_map<const TurmaHorario*, CIndiceLista<DiscAtrib, QString>> m_DiscsDasTurmas;
    // The target term's rows of the lessons' tables, and the school's classes, by their keys.
    CIndiceImportacao m_TurmasXml;
    CIndiceImportacao m_SiglasTurmas;
    CIndiceImportacao m_PlanosTurmas;
    CIndiceImportacao m_AtribuicoesDisciplinas;
    CIndiceImportacao m_Duracoes;
    CIndiceImportacao m_AtribuicoesDocentes;
    std::unique_ptr<CADOCommand> m_pInsereDocente;
};
