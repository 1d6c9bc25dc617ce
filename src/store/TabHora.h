#pragma once

#include "db/DbUtil.h"
#include "model/LessonType.h"
#include "model/solucao/ArmazemModelo.h"
#include "platform/TrabalhoUnico.h"
#include "store/BugData.h"
#include "store/JanelaAlterada.h"
#include "store/JanelasDetentoras.h"
#include "store/LinhasLidas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class Aula;
class CADODatabase;
class CADOException;
class CAndamentoConstrucao;
class CDateTime;
class CCmdHorario;
class CCurrentEpocaSource;
class CCurso;
class CDocumentoHorario;
class CFrameHorario;
class EspacoDisc;
class GrelhaSemanal;
class GrupoDisc;
class Hora;
class TemHorario;
class CLinhasProfessor;
class CPosseEscrita;
class CGrupoDoc;
class Categ;
class CRecusasLeitura;
class CRelatorioCarga;
class CVerificacaoGravacao;
class CSolucaoHorario;
class DiscAtrib;
class Disciplina;
class Professor;
class ProfessorHorario;
class Sala;
class SalaHorario;
class TEpoca;
class TSala;
class Turma;
class TurmaHorario;

// The stored lesson rows that a load of a term's lessons left out: how many, and why (each
// reason once, in the order met).
struct SAulasIgnoradas {
    int linhas = 0;
    QStringList motivos;
};

// The term data store: the one object through which the program reaches the school's database
// and the in-memory model of the open term. One exists per run, passed by pointer.
//
// It owns the connection, the reference records of the whole database (courses, classes,
// categories, teacher groups, teachers, room types, rooms, subjects: read once, kept while the
// open term changes), the terms with their weeks, the current solution and the optimisation
// parameters. The current term is an element of the terms or of a term's weeks.
//
// Building a term's model reads its assignments, durations, teachers and lessons, then its
// rules and annotations, into a new solution, which is swapped in only when the build is done:
// a build that fails leaves the previous term and solution as they were. Data problems met on
// the way are shown once per key per build (CRelatorioCarga) and the offending rows left out.
//
// Every saver writes one timetable's changed cells in one transaction; the cells' changed marks
// are cleared only after the commit. While an optimisation run holds the current solution
// (SetOptimizacaoActiva) saves are refused.
//
// Another program may have the same file open (a second ORVO, every other user in the multi-user
// mode). A save writes only what this program changed since it read it (a cell whose rows differ
// from those it read, a record's columns the user changed), and every writing operation
// (ExecutaTransaccao) checks what it is about to write over against what it read: what another
// program has committed there since is not written over without the user's word (one question
// per save; "Não" writes nothing).
class TabHora : public ArmazemModelo {
public:
    // Returned by ConsolidaEpoca and SomaHorasDadas.
    enum { OK = 0, SEM_EPOCA = 2, RECUSADA = 4, FALHOU = 7 };

    // An empty store without database or terms (fixtures and tools fill it through the setters).
    TabHora();
    // Opens the database named by the command line (surrounding quotes trimmed; a name that is not
    // an existing file is refused), or without one "Orvo.mdb" in the data folder, else (one user
    // only) in the current directory; read only when the file or its folder cannot be written;
    // refuses a database of another version, writing nothing to it; loads the terms and the term recorded in
    // Definicoes with its model. On failure the error box has been shown, everything built is
    // released and CUserException is thrown.
    TabHora(const QString& linhaComando, const QString& pastaDados, bool multiUtilizador = false);
    TabHora(const TabHora&) = delete;
    TabHora& operator=(const TabHora&) = delete;
    // Records the open term in Definicoes when the store opened the database and another term
    // than the one it opened first (or recorded last) is open, and releases everything: a store
    // whose term never changed (a report) writes nothing.
    virtual ~TabHora();
    // A store that opened a database answers the program's current-term helpers
    // (GetCurrentEpoca, GetCreditosNoite, GetInicioNoite of the database layer) from its open
    // term while it lives; the store registered before it answers again once it is gone.

    // The connection (GetDatabase) is owned when the store opened it; a borrowed one may be set
    // for fixtures (SetDatabase).
    const QString& GetPastaBD() const { return m_sPastaBD; }
    const QString& GetNomeFicheiroBD() const { return m_sNomeFicheiroBD; }

    // The open term (GetEpoca, GetCurrentEpoca; SetEpoca points at one the caller keeps) and the
    // optimisation parameters (GetParametros) are the base's.
    using ArmazemModelo::GetEpoca;
    // The current solution; null until a model is built.
    CSolucaoHorario* GetSolucao() const { return m_pSolucao; }
    // Points at a solution the caller keeps (fixtures); the store does not delete it.
    void SetSolucao(CSolucaoHorario* solucao) { m_pSolucao = solucao; }

    // The batch export of timetables that runs or last ran, none when idle: a worker of a higher
    // layer, on its own copies of the solutions. A new one takes the place of the last, which
    // must have been stopped. StopExportThread waits, without time-out, until its work has ended,
    // then deletes it with its copies; the store does it first when it goes.
    void SetExportThread(std::unique_ptr<CTrabalhoUnico> job) { m_pExportThread = std::move(job); }
    CTrabalhoUnico* GetExportThread() const { return m_pExportThread.get(); }
    void StopExportThread();
    // A job runs: its copies still point at the records, which may not be freed meanwhile.
    bool IsExportacaoEmCurso() const;
    // Whether records may be changed at all: the database open and writable, and no optimisation
    // run reading them (ComandosOptimizacao::AlteraDados). Otherwise the refusal ("Impossivel
    // alterar. " and the reason) is shown and the answer is false.
    bool VerificaAlteracao() const;
    // The open windows that hold records beyond the arrays and the solution (the assignment
    // document, meeting plans): they register here, the record forms' checks ask here.
    CJanelasDetentoras& GetJanelasDetentoras() { return m_JanelasDetentoras; }
    const CJanelasDetentoras& GetJanelasDetentoras() const { return m_JanelasDetentoras; }

    // The optimisation runs, each by its own key, from either thread, so that one run's end or
    // decision leaves another's as it is. A run holds the current solution from its start (a run
    // window in which nothing runs, from its opening) until its window has kept or dropped its
    // result; a run that starts or writes into the solution meanwhile takes it over, and the result
    // of the one before is gone from it. A run works on the solution, on its worker, from its start
    // until it has ended, been interrupted or failed (EmCurso). What may run meanwhile is
    // ComandosOptimizacao's.
    void SetOptimizacaoActiva(const void* execucao, bool activa);
    // A run other than 'excepto' holds the solution or works on it.
    bool IsOptimizacaoActiva(const void* excepto = nullptr) const;
    // The solution shows this run's result: it was the last to take it, and has not let it go.
    bool IsSolucaoDe(const void* execucao) const;
    void SetOptimizacaoEmCurso(const void* execucao, bool emCurso);
    // A run other than 'excepto' works on the solution.
    bool IsOptimizacaoEmCurso(const void* excepto = nullptr) const;

    // Terms and term switching.
    // Makes term n current (negative: the term of Definicoes) and loads the reference records
    // still empty; returns the number made current, or the current one (-1: none) when n names
    // no term or week.
    int CarregaEpoca(int numEpoca);
    // The term's or week's names read again from its name tables (EscritoresExportacao::NomesEpoca):
    // names that changed are taken, unless an export runs (refused: false, the names as they were).
    bool CarregaDiasHoras(TEpoca* epoca);
    // Makes another term current without rebuilding the model.
    void TrocaEpoca(int numEpoca);
    // Loads another term and builds its model; nothing when it is already open.
    void AbreEpoca(int numEpoca);
    // Makes another term current, first writing the current solution into it when asked. False,
    // with the open term and its model left as they were, when n names no term or the write was
    // refused or failed (said in an error box).
    bool MudaEpoca(int numEpoca, bool gravar);
    // Deletes the current solution when the store owns it.
    void ApagaSolucao();

    // Why the store's file is read only: this user may not write it, its folder or a file beside
    // it (Permissoes); another ORVO holds it for writing, and this program is its reader (Posse);
    // the hold could not be taken (SemPosse).
    enum class ESoLeitura { Nao, Permissoes, Posse, SemPosse };
    ESoLeitura GetSoLeitura() const { return m_eSoLeitura; }
    // A store that opened its file read only (another ORVO holds it, or this user may not write
    // it) reads the file again whenever it opens a term, the open one included (IsLeitor): it
    // writes nothing, so nothing of its own is lost, and what the writer saved shows. Everything
    // read goes (the windows must be closed), the connection is opened again, and term n (or, when
    // it is gone, the term the file names as open) is built from what the file holds now. When the
    // file may be written now (the holder has let it go), the hold is taken and the file written
    // from then on (said in a box). The file is read where it is now, whatever was done to its name
    // since it was read. False, said, with the store as it was, when the file has no name left
    // (deleted, or moved to another disk), is no longer a school of this version, or another ORVO
    // holds it by another name now; CUserException, said, when it cannot be opened again for
    // another reason found only once everything read is gone.
    bool IsLeitor() const { return m_eSoLeitura != ESoLeitura::Nao; }
    bool LeDeNovo(int numEpoca);
    // Leaves no term open (after a term that could not be built): the undo records and the
    // solution go, the records and the terms stay; a term is opened again with AbreEpoca.
    void FechaEpoca();

    // Table loaders.
    // Reads the Epocas rows of one parent (0: the terms) in "Data_Inicio, Sigla" order, with
    // their colours; appends them to lista.
    void CarregaEpocas(std::vector<std::unique_ptr<TEpoca>>& lista, int pai);
    void CarregaCursos();
    void CarregaTurmas();
    void CarregaCategorias();
    void CarregaGruposDocentes();
    void CarregaDocentes();
    void CarregaTiposSala();
    void CarregaSalas();
    void CarregaDisciplinas();

    // The term's timetable model.
    // Builds the model of term n and makes it current; nothing when n names no term. The build
    // tells its way to andamento when one is given.
    void ConstroiModelo(int numEpoca, CAndamentoConstrucao* andamento = nullptr);
    // Reloads the current term's stored lessons into the current solution and rebuilds its modules;
    // the subject-group memberships the timetable edits changed go back as stored.
    void RecarregaAulas();
    // Loads term n's stored lessons into the given solution and builds it; false (not built)
    // when a lesson names an unknown class or assignment.
    bool CarregaAulasSolucao(CSolucaoHorario* solucao, int numEpoca);
    // The same load as the term's own: a row that cannot stand (an unknown class, a subject the
    // class is not given, a cell outside the grid, a repeated lesson, one beyond the assignment's
    // load) is left out, reported once per load and listed in ignoradas; the rest is built.
    // False, with nothing built, when the lessons could not be read (shown).
    bool CarregaAulasSolucao(CSolucaoHorario* solucao, int numEpoca, SAulasIgnoradas& ignoradas);
    // The term's integrity checks run again on the current solution after a reload, reporting
    // through the term's report list (each text once per load): the subject groups (a group or
    // member stored since is added, the rest reported as the build does) and the spacing rules
    // (a rule not in the solution is added).
    void VerificaGrupos(int numEpoca);
    void VerificaEspacamentos(int numEpoca);
    // The teacher check of a solution whose lessons were just loaded (a calendar week): a
    // teacher with lessons of two assignments in one cell, not of one subject group, is reported.
    void VerificaProfessores(CSolucaoHorario* solucao, int numEpoca);

    // Lookups; null (or 0) when absent.
    TEpoca* GetEpoca(int numEpoca);
    // Adds the terms written into the database since the list was read (a term copy made by
    // statements); the terms already held stay where they are, so pointers to them stay valid.
    void ActualizaEpocas();
    Turma* GetTurma(const QString& sigla) const override;
    Disciplina* GetDisciplina(const QString& sigla) const override;
    Sala* GetSala(const QString& sigla) const;
    TSala* GetTipoSala(const QString& sigla) const;
    Categ* GetCategoria(const QString& sigla) const;
    Professor* GetProfessor(int numero) const override;
    CGrupoDoc* GetGrupoDocentes(int numero) const;
    CGrupoDoc* GetGrupoDocentesPorCodigo(const QString& codigo) const;
    CCurso* GetCurso(int codigo) const override;
    // Timetables of the current solution.
    TurmaHorario* GetTurmaHorario(const QString& sigla) const;
    SalaHorario* GetSalaHorario(const QString& sigla) const;
    ProfessorHorario* GetProfessorHorario(int numero) const;
    // A class or a teacher has one timetable in the term: the solution's, else the one an open
    // window (the assignment document) holds out of the solution; null when neither has one.
    // Whatever looks up a class or a teacher while such a window may be open asks these.
    TurmaHorario* GetTurmaHorarioEmUso(const QString& sigla) const;
    ProfessorHorario* GetProfessorHorarioEmUso(int numero) const;
    ProfessorHorario* GetProfessorHorarioPorNomeEmUso(const QString& nome) const;
    // By an export's code and kind (0 a class by sigla, 1 a teacher by number, 3 a room by sigla).
    TemHorario* GetHorarioEmUso(const QString& codigo, int tipo) const;
    // Every class (teacher) timetable of the term: the solution's in its order, then those open
    // windows hold out of it.
    std::vector<TurmaHorario*> GetTurmasEmUso() const;
    std::vector<ProfessorHorario*> GetProfessoresEmUso() const;
    // The same; a teacher with neither gets a new one in the solution (null without a solution or
    // a current term).
    ProfessorHorario* ObtemProfessorHorario(Professor* professor);
    // A new timetable of the teacher in the solution, with everything the current term stores for
    // him (CLinhasProfessor::CriaHorario); null without a solution or a current term.
    ProfessorHorario* CriaProfessorHorario(Professor* professor);
    // The class's PlanoCursos row in the current term; 0 and 0 without one.
    void GetCursoTurma(const QString& sigla, int& codigoCurso, int& anoCurso) const override;
    // A class timetable made outside a load (a class added to the assignments) takes the class's
    // stored rows of the current term as the load gives them: director, secretaries, meeting room
    // and order (DirectorTurma), legend (LegendaTurmas), forbidden and preferred hours
    // (ProibicaoTurmas). professor finds a teacher's timetable by number. Reads only; a database
    // error is shown.
    void CarregaLinhasTurma(TurmaHorario* turma, const std::function<ProfessorHorario*(int)>& professor);
    // The same for an assignment made outside a load (a subject given to a class): its forbidden
    // and preferred hours (ProibicaoDisciplinas) and legend (LegendaDisciplinas); and for a room
    // (a room record added): the term's breaks, its forbidden hours, reservations and preferences
    // (ProibicaoSalas) and legend (LegendaSalas). Nothing read counts as changed.
    void CarregaLinhasDisciplina(DiscAtrib* disc);
    void CarregaLinhasSala(SalaHorario* sala);

    // The arrays as the table cursors change them (append, erase), in step with the database.
    std::vector<std::unique_ptr<TEpoca>>& ListaEpocas() { return m_Epocas; }
    std::vector<std::unique_ptr<CCurso>>& ListaCursos() { return m_Cursos; }
    std::vector<std::unique_ptr<Turma>>& ListaTurmas() { return m_Turmas; }
    std::vector<std::unique_ptr<Categ>>& ListaCategorias() { return m_Categorias; }
    std::vector<std::unique_ptr<CGrupoDoc>>& ListaGruposDocentes() { return m_GruposDocentes; }
    std::vector<std::unique_ptr<Professor>>& ListaProfessores() { return m_Professores; }
    std::vector<std::unique_ptr<TSala>>& ListaTiposSala() { return m_TiposSala; }
    std::vector<std::unique_ptr<Sala>>& ListaSalas() { return m_Salas; }
    std::vector<std::unique_ptr<Disciplina>>& ListaDisciplinas() { return m_Disciplinas; }
    // One writing operation: the steps run in one transaction level (a savepoint inside an outer
    // one) and commit when they answer true. Memory changes deferred meanwhile (DepoisDoCommit)
    // run once the outermost level has committed and are dropped when a level rolls back. A
    // database error rolls back and is shown; the answer is false then, or when the steps
    // answered false. The outermost operation checks what its steps write (cells, and the columns
    // ActualizaColunasAlteradas writes) against what another program has committed since this
    // program read it: when it finds any, it rolls back, asks once whether to write over it, and
    // on "Sim" runs the steps again (their memory changes must wait for the commit), on "Não"
    // answers false with nothing written.
    bool ExecutaTransaccao(const std::function<bool()>& passos);
    // Runs at once outside a transaction level of ExecutaTransaccao (or of a CAlteracoesAdiadas),
    // else after its commit.
    void DepoisDoCommit(std::function<void()> alteracao) { LimpaDepoisDeGravar(std::move(alteracao)); }
    // Whether the query (values bound) returns a row; a database error reaches the caller.
    bool TemLinhas(const QString& sql, const QVariantList& valores) const { return HaLinhas(sql, valores); }

    // The reference records, in the order read.
    const std::vector<std::unique_ptr<TEpoca>>& GetEpocas() const { return m_Epocas; }
    const std::vector<std::unique_ptr<CCurso>>& GetCursos() const { return m_Cursos; }
    const std::vector<std::unique_ptr<Turma>>& GetTurmas() const { return m_Turmas; }
    const std::vector<std::unique_ptr<Categ>>& GetCategorias() const { return m_Categorias; }
    const std::vector<std::unique_ptr<CGrupoDoc>>& GetGruposDocentes() const { return m_GruposDocentes; }
    const std::vector<std::unique_ptr<Professor>>& GetProfessores() const { return m_Professores; }
    const std::vector<std::unique_ptr<TSala>>& GetTiposSala() const { return m_TiposSala; }
    const std::vector<std::unique_ptr<Sala>>& GetSalas() const { return m_Salas; }
    const std::vector<std::unique_ptr<Disciplina>>& GetDisciplinas() const { return m_Disciplinas; }

    // True when Definicoes holds version 18; otherwise shows "Versão incorrecta da base dados."
    // (or the database error) and answers false.
    static bool VerificaVersao(CADODatabase* db);
    // Runs one statement with bound values on the given connection or the store's own;
    // a database error reaches the caller.
    void ExecutaSQL(const QString& sql, const QVariantList& valores = QVariantList(),
                    CADODatabase* db = nullptr) const;

    // Saving. Each saver writes one timetable's changed cells and notes row into the term in one
    // transaction and answers whether it was written; a database error is shown and leaves the
    // database and the marks as they were. Inside a writing operation (ExecutaTransaccao) the
    // error reaches the operation instead, which rolls all of it back and shows it once.
    bool GravaHorarioTurma(TurmaHorario* turma, const TEpoca* epoca) override;
    bool GravaHorarioProfessor(ProfessorHorario* professor, const TEpoca* epoca) override;
    bool GravaHorarioSala(SalaHorario* sala, const TEpoca* epoca) override;
    bool ExecutaGravacao(const std::function<bool()>& passos) override { return ExecutaTransaccao(passos); }
    bool GravaHorarioDisciplina(DiscAtrib* disc, const TEpoca* epoca);
    // Writes the current solution's class, teacher and room timetables into term n, all in one
    // transaction: false (error box shown) when any of them could not be written, and then
    // nothing is written and every changed mark stays for a later save.
    bool GravaSolucaoEpoca(int numEpoca);
    // Whether the current solution's class, teacher and room timetables hold, in a changed cell,
    // rows other than those read (or written since): what GravaSolucaoEpoca would change in the
    // open term. True when the open term's rows are not known.
    bool IsSolucaoAlterada() const;
    // Creates a term named sigla, dated data (a day number), as a copy of term numEpoca with
    // everything it holds, in one transaction (the caller's, when one is open). Its number, or -1
    // (error box shown) when a term of that sigla and date exists or the database refuses.
    int CopiaEpocaNova(int numEpoca, const QString& sigla, double data);
    // Saves the current solution as a new term: the copy of term numEpoca named sigla and dated
    // data, and every class, teacher and room timetable written into it, all in one transaction.
    // The new term's number, or -1 with nothing left behind (error box shown). The solution is
    // left without modules, as after GravaSolucaoEpoca. `podeGravar`, when given, is asked inside
    // the transaction, before anything is written (other writers wait meanwhile): false (it has
    // said why) saves nothing.
    int GravaSolucaoNovaEpoca(int numEpoca, const QString& sigla, double data,
                              const std::function<bool()>& podeGravar = nullptr);
    // A new term and the current solution written into it, in one transaction: `cria` makes the
    // term (a week of `pai`, or a term when 0) and answers its number, or -1 when it refused (it
    // has said why); `antesDeGravar`, once the term exists, may stop the save before the
    // timetables are written. The new term's number, or -1 with nothing written, every changed
    // mark kept and the memory changes that `cria` deferred (DepoisDoCommit) dropped. The
    // solution is left without modules, as after GravaSolucaoEpoca.
    int CriaEpocaComSolucao(int pai, const std::function<int()>& cria,
                            const std::function<bool()>& antesDeGravar = nullptr);
    // Records the current term in EpocaInicio of Definicoes.
    void GravaEpocaInicio();
    // Consolidates term n with every earlier open term, in one transaction that reads what it
    // needs from the database: their hours given (CalculaHorasDadas) are added to the teachers'
    // stored credits and the terms are marked consolidated; a term another program consolidated
    // meanwhile is not consolidated again (term n itself is refused). Memory changes only after
    // the commit, and then holds the stored credits. OK, SEM_EPOCA, RECUSADA or FALHOU.
    int ConsolidaEpoca(int numEpoca);
    // Adds the term's hours given to the teachers' credits in memory. OK, SEM_EPOCA, RECUSADA
    // (already consolidated) or FALHOU (database error; nothing added, nothing shown).
    int SomaHorasDadas(const TEpoca* epoca);

private:
    struct SConstrucao;
    struct SCelulasEpoca;

    void AbreBaseDados(const QString& linhaComando, const QString& pastaDados, bool multiUtilizador);
    // The connection to the file at the path, read only when this user may not write it or another
    // ORVO holds it; refused (said, CUserException) when another ORVO holds it under another name.
    // The reasons are said once, in a box (a reader reading again is not told again).
    void LigaBaseDados(const QString& caminho, bool multiUtilizador, bool releitura);
    // The refusal of a write on the read-only file, with the reason as it stands now.
    QString TextoSoLeitura() const;
    // The path of the school's file as it is now: the name the open file has, whatever was done to
    // its name since it was opened; the name it was opened by otherwise.
    QString CaminhoBD() const;
    // The open file was renamed or moved to another folder of its disk, and a save went there: the
    // store takes the new name (its title, what it opens by name later) and tells the user once.
    void NomeMudado(const QString& novo);
    // The box of a database that does not exist, with the commands that make one there.
    static QString TextoBaseDadosInexistente(const QString& caminho);
    void LibertaTudo();
    // The reference records and the terms dropped from memory; the solution must be gone first.
    void EsvaziaReferencias();
    void LeReferencias();
    // Reads a whole reference table in the given order, one call a row.
    template <class Set, class F> void LeTabelaReferencia(const QString& ordem, F&& porLinha);
    CADODatabase* BD() const;
    bool RecusaGravacao() const;
    // A saver's clearing of the marks it wrote: at once, or, while a whole solution is written in
    // one transaction, once that transaction has committed.
    void LimpaDepoisDeGravar(std::function<void()> limpeza);
    // The connection's data version, when the store first reads the database.
    void LeVersaoDados();
    // Term n's cell tables as stored, read once for the build to take in and the save's check to
    // hold (none after a database error: the build reads them itself and says why, and the term's
    // saves then write what they are given). `aviso` is told of each lesson row read.
    std::unique_ptr<SCelulasEpoca> LeCelulasEpoca(int numEpoca, std::function<void()> aviso);
    // The open term's rows of one table read again, as memory reads them again.
    void LeCelulas(CLinhasLidas::ETabela t);
    // One transaction level of ExecutaTransaccao, without its check.
    bool ExecutaNivel(const std::function<bool()>& passos);
    // The cells of one timetable's table in term `epoca` that this program changed (`dono` names
    // the timetable in the save's question): each one's rows deleted and its present rows
    // inserted, unless the save's check leaves it alone. A database error reaches the caller.
    void EscreveCelulas(CLinhasLidas::ETabela t, const TEpoca* epoca, const QString& dono,
                        const std::vector<CLinhasLidas::SCelula>& celulas);
    // A timetable's legend row (`chave` its term and owner) in term `epoca`: of the columns the
    // user edits (`proprias`) only those this program changed since it read the row, and none
    // another program has changed since unasked (the save's check); the marks (`marcas`) as memory
    // holds them. Into another term than the one read, or where there is no row yet, all is
    // written as memory holds it. A database error reaches the caller.
    void EscreveLinhaLegenda(TemHorario* horario, const TEpoca* epoca, const QString& tabela,
                             const ColunasValores& chave, const ColunasValores& proprias,
                             const ColunasValores& marcas);
    // The hours given per teacher in a term, not yet added anywhere: for each teacher the stored
    // term knows and that is active in it, the extra hours his timetable of the term as stored
    // counts (its lessons by his share and the night credit, per the term's time units, less his
    // contracted hours). Read from the database, whatever a save last wrote into HorasDadas.
    int CalculaHorasDadas(const TEpoca* epoca, std::vector<std::pair<Professor*, double>>& horas) const;
    // The same reading; a database error reaches the caller.
    void LeHorasDadas(const TEpoca* epoca, std::vector<std::pair<Professor*, double>>& horas) const;

    // Build steps; each works on the solution being built.
    void ConstroiSolucao(SConstrucao& c);
    void CarregaAtribuicoes(SConstrucao& c);
    void CarregaDuracoes(SConstrucao& c);
    void CarregaAtribuicoesDocentes(SConstrucao& c);
    void CarregaAulas(SConstrucao& c);
    // False when a row naming an unknown class or assignment or a cell outside the grid was left
    // out; the rows left out are listed in ignoradas when given, and lido tells whether the table
    // could be read (an error is shown).
    bool CarregaAulasEm(CSolucaoHorario* solucao, int numEpoca, SAulasIgnoradas* ignoradas = nullptr,
                        bool* lido = nullptr);
    // The teachers' rows of the term (CLinhasProfessor): rows of a teacher the school does not have
    // are reported, and a teacher with a covered time or a service is given his timetable; the
    // rows go into every teacher's timetable once the term's lunch window and breaks are there.
    void CarregaLinhasProfessores(SConstrucao& c, CLinhasProfessor& linhas);
    void AplicaLinhasProfessores(SConstrucao& c, const CLinhasProfessor& linhas);
    void CarregaProibicoesTurmas(SConstrucao& c);
    void CarregaProibicoesSalas(SConstrucao& c);
    void CarregaProibicoesDisciplinas(SConstrucao& c);
    void CarregaLegendasTurmas(SConstrucao& c);
    void CarregaLegendasDisciplinas(SConstrucao& c);
    void CarregaLegendasSalas(SConstrucao& c);
    void CarregaGruposDisciplinas(SConstrucao& c);
    void CarregaEspacamentos(SConstrucao& c);
    void CarregaParametros(SConstrucao& c);
    void CarregaDirectoresTurma(SConstrucao& c);
    void VerificaPlanoCursos(SConstrucao& c);
    // Stored lessons of one class that share a cell without being taught apart are reported; the
    // module build makes them one composite, which no overlap count sees.
    void VerificaSobreposicoes(SConstrucao& c);
    // The report list of term n's load: the last build's when it read that term, else a new one.
    CRelatorioCarga* RelatorioDaEpoca(int numEpoca);
    TurmaHorario* CriaTurmaHorario(CSolucaoHorario* solucao, Turma* turma, const TEpoca* epoca);
    ProfessorHorario* EncontraOuCriaProfessorHorario(CSolucaoHorario* solucao, Professor* professor,
                                                     const TEpoca* epoca);

    // The hold of the file for writing (the default set-up), released once its connection closes.
    std::unique_ptr<CPosseEscrita> m_Posse;
    ESoLeitura m_eSoLeitura = ESoLeitura::Nao;
    QString m_sMotivoSoLeitura;
    bool m_bMultiUtilizador = false;
    std::unique_ptr<CADODatabase> m_DatabasePropria;
    QString m_sPastaBD;
    QString m_sNomeFicheiroBD;

    std::vector<std::unique_ptr<CCurso>> m_Cursos;
    std::vector<std::unique_ptr<Turma>> m_Turmas;
    std::vector<std::unique_ptr<Professor>> m_Professores;
    std::vector<std::unique_ptr<Sala>> m_Salas;
    std::vector<std::unique_ptr<Disciplina>> m_Disciplinas;
    std::vector<std::unique_ptr<TSala>> m_TiposSala;
    std::vector<std::unique_ptr<Categ>> m_Categorias;
    std::vector<std::unique_ptr<CGrupoDoc>> m_GruposDocentes;
    std::vector<std::unique_ptr<TEpoca>> m_Epocas;

    CSolucaoHorario* m_pSolucao = nullptr;
    std::unique_ptr<CSolucaoHorario> m_SolucaoPropria;
    std::unique_ptr<CTrabalhoUnico> m_pExportThread;
    CJanelasDetentoras m_JanelasDetentoras;
    // The run whose result the solution shows, and the runs working on it.
    mutable std::mutex m_OptimizacaoLock;
    const void* m_pOptimizacaoActiva = nullptr;
    std::vector<const void*> m_OptimizacoesEmCurso;
    std::vector<std::function<void()>>* m_pLimpezasAdiadas = nullptr;
    // The open term's cells as read, the connection's data version when the database was first
    // read, and the check of the writing operation under way.
    std::unique_ptr<CLinhasLidas> m_pLidas = std::make_unique<CLinhasLidas>();
    std::optional<qint64> m_nVersaoLida;
    CVerificacaoGravacao* m_pVerificacao = nullptr;
    std::unique_ptr<CCurrentEpocaSource> m_FonteEpoca;
    // The term that Definicoes names as open: the one opened at construction, or the last
    // recorded by GravaEpocaInicio.
    int m_nEpocaInicioGravada = -1;
    // The reports of the last build, kept for the reloads of its term (RelatorioDaEpoca).
    std::unique_ptr<CRelatorioCarga> m_Relatorio;
    int m_nEpocaRelatorio = -1;

    // ---- Lesson operations: timetables edited by hand, with the term's rules -----------------
    // They run on the UI thread, refuse in a consolidated term, ask before a binding rule breaks
    // (weight 10, and a limit of 1 or more where the rule has one), push one undo record per
    // change through the frame and change every grid concerned under its own lock; the records
    // of one user action (a move, a window's command) reach the frame as one (CAccaoHorario). The
    // document of the calling window (none allowed) only travels into the records.
public:
    // The main frame; null in batch runs and tools. Not owned.
    void SetFrame(CFrameHorario* frame) { m_pFrame = frame; }
    CFrameHorario* GetFrame() const { return m_pFrame; }
    // Through the frame; without one the record is dropped, nothing is redrawn or opened.
    void AddCmdHorario(std::unique_ptr<CCmdHorario> cmd);
    void UpdateHorarioViews(CDocumentoHorario* excepto = nullptr);
    CDocumentoHorario* ShowHorarioTurma(TurmaHorario* turma);
    // Another user holds the class in the current term; false without a frame.
    bool IsTurmaEmUsoPorOutros(const QString& turma);
    // The frame drops every record: the solution they point into is about to be rebuilt or
    // replaced.
    void LimpaCmdHorario();

    // Insertion. Each answers 1 when it placed the lessons, 0 when refused. An insertion is one
    // action (CAccaoHorario): a refusal after it deleted the lessons it was asked to replace puts
    // them back, so that a refused insertion leaves every timetable as it found it.
    // The class window's insert: the class's assignment with that label, alone or with its group.
    int GetGrupoDisciplina(CDocumentoHorario* doc, TurmaHorario* turma, const QString& descricao, int dia,
                           int hora, int n);
    int InsereAulas(CDocumentoHorario* doc, TurmaHorario* turma, DiscAtrib* disc, int dia, int hora, int n);
    // A "Não" to a room question of the group's record is a refusal too.
    int InsereAulasEx(CDocumentoHorario* doc, GrupoDisc* grupo, int dia, int hora, int n);
    int ProcuraSalaLivre(CDocumentoHorario* doc, TurmaHorario* turma, DiscAtrib* disc, int dia, int hora,
                         int n, SalaHorario* sala);
    // 0, with no record pushed, when a room question of the record was answered "Não".
    int InsereAulasGrupo(CDocumentoHorario* doc, GrupoDisc* grupo, int dia, int hora, int n,
                         SalaHorario* sala);
    // Places the assignment's lessons on the teaching hours of the run in the class, the
    // assignment, its teachers and the room (none allowed); no checks, no record.
    void PreencheHoras(TurmaHorario* turma, DiscAtrib* disc, SalaHorario* sala, int dia, int hora, int n);
    // Room searches of the current solution; none when no room fits.
    SalaHorario* GetSalaLivre(DiscAtrib* disc, int dia, int hora, int n) const;
    SalaHorario* GetSalaLivreEx(DiscAtrib* disc, int dia, int hora, int n,
                                const std::vector<SalaHorario*>& ocupadas) const;
    // Reads the stored lessons too; a database error is shown and gives none.
    SalaHorario* GetMelhorSala(TSala* tipo, int dia, int hora, int n, int alunos) const;

    // Deletion and move.
    // Class window Delete (marks cleared, first lesson only) and the insertion's overlap; false
    // when refused (consolidated term, another user on a class of a group), with every cell of
    // the run as it was.
    bool ApagaAulas(CDocumentoHorario* doc, TurmaHorario* turma, int dia, int hora, int n, bool limpaMarcas,
                    bool todasAulas);
    int ApagaAulasHorarioTurma(CDocumentoHorario* doc, TurmaHorario* turma);
    // Teacher, room and subject windows' Delete: true when something was removed.
    bool ApagaAulasHorarioProfessor(CDocumentoHorario* doc, ProfessorHorario* professor, int dia, int hora);
    bool ApagaAulasHorarioSala(CDocumentoHorario* doc, SalaHorario* sala, int dia, int hora);
    bool ApagaAulasHorarioDisciplina(CDocumentoHorario* doc, DiscAtrib* disc, int dia, int hora);
    void ApagaPreferencias(CDocumentoHorario* doc, TemHorario* horario);
    // Every lesson of the teachers in the run, in every class; no checks.
    void ApagaAulasProfessores(CDocumentoHorario* doc, int dia, int hora, int n,
                               const std::vector<ProfessorHorario*>& professores);
    void ApagaAulasProfessor(CDocumentoHorario* doc, ProfessorHorario* professor, int dia, int hora, int n);
    // The group's lessons on the teaching hours of the run, in every class of the group.
    void ApagaAulasGrupoDisc(GrupoDisc* grupo, int dia, int hora, int n);
    // Takes the lesson's assignment out of the group, then removes the lesson on the run.
    void RetiraAulaDoGrupo(GrupoDisc* grupo, Aula* aula, int dia, int hora, int n);
    // Removes one class lesson from the class, its assignment, its teachers and its room.
    void RetiraAulaSelecao(Aula* aula, int dia, int hora, TurmaHorario* turma);
    // Every lesson of the assignment, which is being deleted; no checks, no record.
    void ApagaAulasDiscTurma(DiscAtrib* disc);
    // The drop of dragged lessons: source i goes to destination i. The move goes whole or not
    // at all: a lesson that cannot leave its cell, or a refusal at any of the re-insertion's
    // questions, puts every cell back as it was before the move (what the move had deleted
    // included) and answers false; only a whole move reaches the undo stack, as one record.
    bool MoveAulaTurma(CDocumentoHorario* doc, const std::vector<std::pair<int, int>>& origens,
                       const std::vector<std::pair<int, int>>& destinos, TurmaHorario* turma);

    // Cell operations: each tests one cell and answers whether it changed it; no record.
    // Fixing a lesson fixes (or frees) its whole block, which the optimiser keeps as one: the
    // hours changed go to horas when given.
    bool FixaAula(int dia, int hora, TemHorario* horario, std::vector<int>* horas = nullptr);
    bool IsAulaFixa(TemHorario* horario, int dia, int hora) const;
    bool InsereAulaApoio(int dia, int hora, int tipo, ProfessorHorario* professor);
    bool RetiraAulaCelula(int dia, int hora, ProfessorHorario* professor);
    bool MarcaEscolha(int dia, int hora, int nivel, TemHorario* horario, bool force = false);
    bool LimpaEscolha(int dia, int hora, TemHorario* horario);
    bool MarcaProibicao(int dia, int hora, TemHorario* horario, bool force = false);
    bool LimpaProibicao(int dia, int hora, TemHorario* horario);
    bool ObservacaoHora(int dia, int hora, const QString& texto, SalaHorario* sala);
    bool ApagaAulaCelula(int dia, int hora, SalaHorario* sala);
    // Window reverts, after "No" to a window's question: the changed cells go back to the copy
    // the window took when it opened or last saved, in memory only. Nothing is asked, no undo
    // record is pushed and nothing is written. Each kind puts back what its window edits: a class
    // its lessons (room and fixed mark included), its marks and the subject groups its edits took
    // its assignments out of, a room its reservations and marks, a teacher its marks and support
    // lessons, a subject its marks; the lessons that class windows placed in a teacher's, a
    // room's or a subject's grid meanwhile stay.
    //
    // A class or a room comes back whole, as stored, or not at all. What it puts back must find
    // its hour free: a teacher or a room of a lesson coming back taken by another class's lesson
    // not taught with it, a room reserved, a lesson of a subject group over several classes that
    // the other classes hold differently, or a reservation coming back over a class's lesson.
    // When an open window holds that other timetable's cell changed and not saved (`janela`
    // names it), the revert is refused with that window's title: it decides first; but a class
    // that holds a subject group's lesson otherwise, and whose window's changes are only lessons of
    // such groups in the cells put back (an edit of the group not yet written), goes back with this
    // one to its window's copy: every class the edit touched back as stored. Anything else that
    // holds the hour (stored, or changed with no window to decide) refuses the revert with what
    // holds it in words: "Não" never leaves two lessons in one teacher's, class's or room's hour,
    // nor a subject group's lesson in part of its classes.
    //
    // `janela` answers the open window, other than the one put back, that holds changes of the
    // timetable not yet saved (SJanelaAlterada).
    using JanelaComAlteracoes = ::JanelaComAlteracoes;
    // One class's cell (day, hour) put back by a revert.
    struct SCelulaReposta {
        const TurmaHorario* turma;
        int dia;
        int hora;
        bool operator==(const SCelulaReposta&) const = default;
    };
    // What a revert did, or why it did nothing.
    struct SReposicao {
        // Refused: the window that decides first, else what holds the hour.
        QString janela;
        QString ocupacao;
        // Among what holds the hour, a lesson of a subject group that another class holds otherwise,
        // as stored: an edit of the group that a save has written in part.
        bool grupoGravado = false;
        // Done: the other classes put back with this one, each timetable whose grid it changed, and
        // the class cells it put back.
        std::vector<TurmaHorario*> turmas;
        std::vector<TemHorario*> tocados;
        std::vector<SCelulaReposta> celulas;
        bool IsRecusada() const { return !janela.isEmpty() || !ocupacao.isEmpty(); }
    };
    SReposicao RepoeHorario(TemHorario* horario, const GrelhaSemanal& copia, const GrelhaSemanal* copiaApoio,
                            const JanelaComAlteracoes& janela = nullptr);
    SReposicao RepoeHorarioTurma(TurmaHorario* turma, const GrelhaSemanal& copia,
                                 const JanelaComAlteracoes& janela = nullptr);
    SReposicao RepoeHorarioSala(SalaHorario* sala, const GrelhaSemanal& copia,
                                const JanelaComAlteracoes& janela = nullptr);
    // What RepoeHorarioTurma would answer, changing nothing.
    SReposicao PlaneiaReposicaoTurma(TurmaHorario* turma, const GrelhaSemanal& copia,
                                     const JanelaComAlteracoes& janela = nullptr) const;
    // After a revert and the windows' own part of it (the legend's place, a teacher's notes): each
    // timetable it touched that holds again what the file holds gets the marks the file has: its
    // changed cells hold the rows read, the class lessons that came or went in a teacher's, a
    // room's or a subject's grid did so only in their classes' cells put back (by this revert or an
    // earlier one), its legend row's columns
    // are those read and a class's subject groups those stored. Then nothing is left to save for
    // it: no legend or notes row, no print mark other than the stored one.
    void EsqueceReposicao(const SReposicao& reposicao);

    // Lookups (null or 0 when absent, or without a solution).
    Professor* GetProfessorPorSigla(const QString& sigla) const;
    // Field "nome" (any case): the trimmed full names; any other field: the siglas as they are.
    Professor* GetProfessorPorCampo(const QString& texto, const QString& campo) const;
    CCurso* GetCursoPorSigla(const QString& sigla) const;
    CCurso* GetCursoPorCodigoXml(const QString& codigo) const;
    // A term by sigla; weeks are not searched.
    TEpoca* GetEpocaPorSigla(const QString& sigla);
    ProfessorHorario* GetProfessorHorarioPorNome(const QString& nome) const;
    // The class of that name, else the teacher, else the room.
    TemHorario* ProcuraHorarioPorNome(const QString& nome) const;
    DiscAtrib* GetDiscAtrib(const QString& turma, const QString& descricao) const;
    GrupoDisc* GetGrupoDisc(const DiscAtrib* disc) const;
    GrupoDisc* GetGrupoDiscPorNome(const QString& nome) const;
    EspacoDisc* GetEspacoDisc(int numero, const std::vector<DiscAtrib*>& discs) const;
    int GetMaxValorProfessor() const;
    int GetMaxValorSala() const;
    int GetMaxValorTurma() const;
    // Planned hours summed from the database; a database error is shown and gives 0.
    double ObtemHorasServico(const ProfessorHorario* professor);
    double ObtemHorasDiscTurma(const DiscAtrib* disc, int numEpoca);
    double ObtemHorasDiscTurmaSemanas(const DiscAtrib* disc);
    double ObtemHorasMaxDocente(const ProfessorHorario* professor, const DiscAtrib* disc, int numEpoca);
    double ObtemHorasAtribuidas(const DiscAtrib* disc, const ProfessorHorario* professor);
    // The stored days and hours of the current term's spacing rule `numero` (its first row);
    // false for a negative number, without a row, or after a database error (logged).
    bool ObtemEspacamento(int numero, int& dias, int& horas) const;
    // The record over the store's own and the current solution's copy.
    void SetParamOptimizacao(const ParamOptimizacao& parametros);

    // Term contents: every per-term table of term n emptied in one transaction (a savepoint
    // inside the caller's); with the flag also ParametrosOptimizacao and Cores. The term's row of
    // Epocas and the name tables are left alone. A database error rolls every table back, is
    // shown, and the answer is false.
    bool ApagaTabelasEpoca(int numEpoca, bool parametrosECores);

    // ---- Subject-group memberships of the timetable edits ---------------------------------------
    // An assignment that a timetable edit takes out of its subject group ("Não" to the group
    // question) leaves it in memory at once (an emptied group leaves the solution); its row of
    // AgrupamentoDisciplinas follows with its class's save (GravaHorarioTurma, which writes what
    // differs from the stored membership), and the class's window put back ("Não" on closing,
    // RepoeHorarioTurma) gives every assignment of the class its stored membership again. An undo
    // puts a membership back in memory only. Nothing here writes at once.
    void SaiDoGrupo(GrupoDisc* grupo, DiscAtrib* disc);
    // Into the group of that name (made again with that same-room flag when it is gone).
    void VoltaAoGrupo(DiscAtrib* disc, const QString& nomeGrupo, bool mesmaSala);
    // The name of the group the database holds the assignment in, as far as this program knows:
    // empty when none.
    QString GrupoGuardado(const DiscAtrib* disc) const;
    // Whether a membership of the class's assignments differs from the stored one.
    bool TemGruposPorGravar(const TurmaHorario* turma) const;

    // ---- Record checks: asked before a reference record, term, spacing rule or subject group is
    // inserted, changed or deleted ------------------------------------------------------------
    // Each answers a CodigoValidacao (store/CodigoValidacao.h); a refusal has shown its one error
    // box. The caller writes on 0 (and, for updates, 6) only. Keys are compared exactly as given;
    // values reach every statement bound.
    // The room-type siglas of a subject, by lesson type: theoretical, practical,
    // theoretical-practical, laboratory, seminar, internship, tutorial, field work.
    using TiposSalaDisciplina = std::array<QString, 8>;

    int ValidaInsereCategoria(const QString& sigla, double maxHorasTotal, double maxHorasDia);
    int ValidaInsereCurso(const QString& sigla, const QString& codigoXml);
    int ValidaInsereDisciplina(const QString& sigla, int teorica, int pratica,
                               const TiposSalaDisciplina& tipos, const QString& codigo);
    int ValidaInsereDocente(const QString& codigo, const QString& categoria, double horasContratadas);
    // A term is keyed by its sigla and start date: every term of that sigla is compared.
    int ValidaInsereEpoca(const QString& sigla, int ano, int mes, int dia);
    int ValidaInsereEspacamento(const std::vector<DiscAtrib*>& discs, int espacoDias, int espacoHoras);
    int ValidaInsereGrupoDisc(const QString& nome, int numDisciplinas, const std::vector<DiscAtrib*>& discs);
    int ValidaInsereGrupoDocentes(const QString& codigo);
    int ValidaInsereSala(const QString& sigla, const QString& tipo, int capacidade, const QString& codigo);
    int ValidaInsereTipoSala(const QString& sigla);
    int ValidaInsereTurma(const QString& sigla);

    // Updates: the record as held before the change and the new values; a last term of null
    // means none.
    int ValidaAlteraCategoria(const QString& siglaActual, const QString& sigla, double maxHorasTotal,
                              double maxHorasDia);
    int ValidaAlteraCurso(const CCurso* curso, const QString& sigla, const QString& codigoXml);
    int ValidaAlteraGrupoDocentes(const CGrupoDoc* grupo, const QString& codigo);
    int ValidaAlteraTipoSala(const QString& siglaActual, const QString& sigla);
    int ValidaAlteraSala(const Sala* sala, const QString& sigla, int capacidade, const TEpoca* epocaFim,
                         const QString& codigo);
    int ValidaAlteraTurma(const Turma* turma, const QString& sigla, const TEpoca* epocaFim);
    int ValidaAlteraDocente(const Professor* professor, const QString& codigo, const QString& categoria,
                            double horasContratadas, const TEpoca* epocaFinal);
    int ValidaAlteraEpoca(const TEpoca* epoca, const QString& sigla, int ano, int mes, int dia);
    int ValidaAlteraEspacamento(const std::vector<DiscAtrib*>& discs, int espacoDias, int espacoHoras);
    int ValidaAlteraGrupoDisc(const GrupoDisc* grupo, const QString& nome, int numDisciplinas,
                              const std::vector<DiscAtrib*>& discs, bool listaAlterada,
                              bool mesmaSalaAlterada);
    int ValidaAlteraDisciplina(const Disciplina* disciplina, const QString& sigla, int teorica, int pratica,
                               const TiposSalaDisciplina& tipos, const TEpoca* epocaFim,
                               const QString& codigo);
    int ValidaAlteraDiscTurma(const DiscAtrib* disc, const QString& siglaDisciplina, int numDivisao,
                              LessonType tipo, int numAulas, double horas, int numAlunos);

    // Deletes: the record at that position of its array. ValidaApagaCurso empties the course's
    // plan rows of the open term; ValidaFimValidade clears every last-term mark naming the term,
    // in the database (one transaction) and then in memory.
    int ValidaApagaCategoria(int pos);
    int ValidaApagaCurso(int pos);
    int ValidaApagaDisciplina(int pos);
    int ValidaApagaDocente(int pos);
    int ValidaApagaGrupoDocentes(int pos);
    int ValidaApagaSala(int pos);
    int ValidaApagaTipoSala(int pos);
    int ValidaApagaTurma(int pos);
    int ValidaFimValidade(int pos);
    // True when nothing depends on the assignment, or the user agreed to lose it.
    bool ConfirmaApagaDiscTurma(const DiscAtrib* disc);

    // ---- Term tables: per-table copies, the time grid and name tables, end marks -------------
    // Each copy deletes what the target holds of the object and writes the new rows, in one
    // transaction (a savepoint inside the caller's); a database error is shown, the target keeps
    // its rows and the answer is false. The source is the current term unless one is given.
    bool CopiaGrupoDisciplinas(const DiscAtrib* disc, const TEpoca* alvo);
    bool CopiaAtribuicaoDocente(const ProfessorHorario* professor, const DiscAtrib* disc, const TEpoca* alvo);
    bool CopiaAulasDocente(const ProfessorHorario* professor, const TEpoca* alvo);
    bool CopiaAulasDiscTurma(const DiscAtrib* disc, const TEpoca* alvo);
    bool CopiaTabelaCores(int origem, int alvo);
    bool CopiaParametros(int origem, int alvo);
    bool CopiaPlanoCursos(int origem, int alvo);
    bool CopiaPreferenciasDiscTurma(const DiscAtrib* disc, const TEpoca* alvo);
    bool CopiaPreferenciasDocente(const ProfessorHorario* professor, const TEpoca* alvo);
    bool CopiaProibicaoSalas(const TEpoca* alvo);
    bool CopiaPreferenciasTurma(const TurmaHorario* turma, const TEpoca* alvo);
    bool CopiaServicoDocente(const ProfessorHorario* professor, const TEpoca* alvo);
    // The assignment's row from memory; its weekly hours are stored as the number they are.
    bool CopiaDiscTurma(const DiscAtrib* disc, const TEpoca* alvo);
    // NumAula 1 to the assignment's number of lessons with their durations.
    bool CopiaDuracaoAulas(const DiscAtrib* disc, const TEpoca* alvo);
    // The group's rows from memory; a group left without members leaves the solution.
    bool CopiaGrupoDisciplinasTurma(GrupoDisc* grupo, const TEpoca* alvo);
    bool ApagaAulasDisciplina(const DiscAtrib* disc, int numEpoca);
    // The division name of that assignment row; the division number when it has none and is
    // above 0; "" without a row (or after a database error, shown).
    QString GetNomeTurno(int numEpoca, const QString& turma, const QString& disciplina,
                         const QString& tipoAula, int numDivisao);
    bool ExisteTurmaComAulas() const;

    // Name tables: the lowest positive index no row uses, and how many terms and weeks use one
    // (0 after a database error, shown).
    int GetNovoIndiceTabNomeDias();
    int GetNovoIndiceTabNomeHoras();
    int GetNovoIndiceTabNomeHorasExtra();
    int GetEpocaTabNomeDias(int indice);
    int GetEpocaTabNomeHoras(int indice);
    int GetEpocaTabNomeHorasExtra(int indice);
    // Writes the current term's definition as `altera` changes it (only the columns it changed;
    // none: the whole definition as it stands), and for a term its weeks' shared part, in one transaction (a
    // savepoint inside the caller's); the change is made on a copy, which the term takes once the outermost
    // level has committed, then the solution and the names are fitted to it. A change is refused while an
    // export runs (EscritoresExportacao::DefinicaoEpoca). False when refused or after a database error
    // (shown): nothing written, the term in memory as it was.
    bool GravaEpocaActual(const std::function<void(TEpoca&)>& altera = nullptr);
    // The current term's colours as `altera` changes them, written as its Cores row, then taken by
    // the term; refused and failing as GravaEpocaActual.
    bool GravaCoresEpoca(const std::function<void(TEpoca&)>& altera);
    // The term set-up's name tables of the current term, each in one transaction: a table that
    // other terms share is first given a new index for this term; the rows are replaced by the
    // list given (days and hours numbered from 1 in list order, extra hours by their keys), the
    // count of days or hours follows the list, and the term is written as GravaEpocaActual does.
    // Refused while an export runs; false then, or after a database error (shown): nothing
    // written, the term as it was.
    bool GravaTabelaDias(const QStringList& nomes);
    bool GravaTabelaHoras(const QStringList& nomes, const std::vector<bool>& lectivas);
    bool GravaTabelaHorasExtra(const std::vector<std::pair<int, QString>>& horas);
    // The term's days, hours, hour names, titles and lunch window over its weeks' rows; each week
    // keeps its own day names.
    void GravaNomesEpoca(const TEpoca* epoca);
    // The term's colours (the current term's when none) as the Cores row of alvo (0: its own); false
    // after a database error (shown).
    bool CopiaCores(const TEpoca* epoca = nullptr, int alvo = 0);
    // Every class and teacher timetable of the open term: the solution's, and those open windows
    // (the assignment document) hold out of it.
    std::vector<const TemHorario*> GetHorariosEpoca() const;
    // 1 when a class of the open term, wherever it is held, has a lesson on the day.
    int HasAulasDia(int dia) const;
    // Whether the current term holds rows bound to its grid; true after a database error.
    bool LeGrelhaEpoca();
    // A week takes its term's definition, keeping its own day names: written in one transaction (a
    // savepoint inside the caller's), taken by the week in memory once the outermost level has
    // committed. A change of the week is refused while an export runs
    // (EscritoresExportacao::ReplicaCalendario). False when refused or after a database error (shown).
    bool CopiaDefinicaoEpoca(const TEpoca* origem, TEpoca* semana);
    // A new day-name table with the calendar dates "dd / mm" from inicio; its index, 0 after a
    // database error (nothing written).
    int CriaDiasEpoca(const CDateTime& inicio, int dias);
    // The records that term n uses lose their end mark, in the database and then in memory;
    // false after a database error (shown, nothing changed).
    bool LimpaFimTurmas(int numEpoca);
    bool LimpaFimDisciplinas(int numEpoca);
    bool LimpaFimDocentes(int numEpoca);
    bool LimpaFimSalas(int numEpoca);

    // ---- Exports for the outside platforms GIAE and SIGE ---------------------------------------
    // Text files in Windows-1252 with CR LF line ends, no byte-order mark and no header. They are
    // written under temporary names in the chosen folder and take their own names only once all
    // of them are written, so a failed export leaves the folder's earlier files as they were. A
    // character Windows-1252 cannot hold is written as "?", and the records where that happened
    // are listed in one warning once the files are in place. Each answers whether its files were
    // written; a failure has shown its box.
    // "HORARIO.TXT": every teacher's lessons and support lessons, from the model in memory (lessons
    // not yet saved included).
    bool ExportaGIAE(const QString& pasta);
    // The six ".FMM" files in one write: periods, rooms, teachers, subject assignments and classes
    // from the model in memory, the lessons as last saved in Aulas.
    bool ExportaSIGE(const QString& pasta);
    // One SIGE file each.
    bool ExportaTemposSIGE(const QString& pasta);
    bool ExportaSalasSIGE(const QString& pasta);
    bool ExportaProfsSIGE(const QString& pasta);
    bool ExportaDisciplinasSIGE(const QString& pasta);
    bool ExportaTurmasSIGE(const QString& pasta);
    bool ExportaHorariosSIGE(const QString& pasta);
    // The walk of one teacher's grids for the GIAE file: the file's text and the teacher's code.
    struct ContextoGIAE;
    // The lines of one cell of the lesson grid, and of the support grid.
    static void EscreveAulaGIAE(ContextoGIAE& contexto, int dia, int hora, const Hora* celula);
    static void EscreveApoioGIAE(ContextoGIAE& contexto, int dia, int hora, const Hora* celula);

private:
    // The SIGE files from primeiro up to fim (not included), in the order of ExportaSIGE.
    bool ExportaFicheirosSIGE(const QString& pasta, int primeiro, int fim);

public:
    // ---- Term copy and preference copies ------------------------------------------------------
    // The ten parts of a term copy, in the order of the copy dialog's items (non-zero: copy).
    enum {
        PARTE_DOCENTES = 0,
        PARTE_GRUPOS,
        PARTE_ESPACAMENTOS,
        PARTE_PLANOS,
        PARTE_AULAS,
        PARTE_PREF_TURMAS,
        PARTE_PREF_DOCENTES,
        PARTE_PREF_DISCIPLINAS,
        PARTE_PREF_SALAS,
        PARTE_REUNIOES
    };
    using PartesCopia = std::array<unsigned char, 10>;
    // The content of term alvo replaced by origem's, after the question, in one transaction:
    // emptying, the tables, the clean-up, the name tables and the definition row. Memory changes
    // only after the commit, and then equals the database (definition and names); any failure
    // leaves database and memory as they were. While an export runs the copy is refused before its
    // question (EscritoresExportacao::CopiaEpoca, shown): nothing is written.
    void CopiaEpoca(int origem, int alvo, const PartesCopia& partes);
    // The copy engine, in one transaction (a savepoint inside the caller's) on the target
    // connection: every row checked against the target, what is left out logged, then the rows of
    // records not valid in the target removed. Connections default to the store's own; the maps
    // translate teacher numbers and course codes of another database. False after a database
    // error (shown; nothing of the copy stays).
    // esquemaOrigem names the attached schema the source rows are read from; with the maps, a row
    // naming a teacher or course they do not hold is left out (a class director or secretary
    // becomes 0) and listed in omitidos when given. epocaAlvo is the target term when the store's
    // list does not hold it yet (a term being created in the same transaction).
    bool CopiaTabelasEpoca(int origem, int alvo, const PartesCopia& partes, CADODatabase* dbOrigem = nullptr,
                           CADODatabase* dbAlvo = nullptr, const std::map<int, int>* docentes = nullptr,
                           const std::map<int, int>* cursos = nullptr,
                           const QString& esquemaOrigem = QString(), std::vector<BugData>* omitidos = nullptr,
                           const TEpoca* epocaAlvo = nullptr);
    // Element 0's preferences over every other element, in the open term, in one transaction; then
    // in memory. The source is never its own target.
    void CopiaPreferenciasTurmas(const std::vector<TurmaHorario*>& lista);
    void CopiaPreferenciasDocentes(const std::vector<ProfessorHorario*>& lista);
    void CopiaPreferenciasSalas(const std::vector<SalaHorario*>& lista);
    void CopiaPreferenciasDisciplinas(const std::vector<DiscAtrib*>& lista);

    // ---- Database copy ------------------------------------------------------------------------
    // The path a copy writes: ".mdb" appended unless the name already ends in ".mdb" (any case).
    static QString CaminhoCopiaBaseDados(const QString& caminho);
    // Writes a new database file at CaminhoCopiaBaseDados(caminho): the schema's tables and keys,
    // every term-independent table whole, the per-term rows and names of the chosen terms, and
    // end marks of other terms set to 0. The open school is read through the store's own connection
    // (one read, one committed state), never by its name, which may lead elsewhere once the file
    // was renamed. The file is filled under a temporary name in one transaction and only then
    // replaces the target, whose old side files ("-wal", "-shm", "-journal") go with it; on failure
    // (box shown) no new file is left and an existing target stays as it was. The open file is
    // never a target, nor a file another program holds open or a name whose side files another
    // program uses (CBaseEmUso), nor one in a folder where no file can be made: refused before
    // anything is written. False when not written (also for an empty list).
    bool CopiaBaseDados(const QString& caminho, const std::vector<int>& epocas);
    // In the copied file at caminho, every end mark naming a term not among epocas becomes 0; an
    // empty list changes nothing. A file that cannot be opened is shown; a database error while
    // changing the marks reaches the caller (nothing changed).
    void AcertaFimEpocas(const QString& caminho, const std::vector<int>& epocas);

    // ---- Reading terms from another database -------------------------------------------------
    // The other file is attached read-only to the store's connection under EsquemaExterno while a
    // read runs; the mergers and the term copies read it there and write through this store.
    static QString EsquemaExterno();
    // True when the Definicoes of that schema of the connection holds version 18; otherwise shows
    // the refusal (or the database error) and answers false.
    static bool VerificaVersao(CADODatabase* db, const QString& esquema);
    // What VerificaVersao would show (its text and detail), empty when the version is right.
    static std::pair<QString, QString> ErroVersao(CADODatabase* db, const QString& esquema);
    // The other file opened read-only, of this version, for the term picker; null (box shown) when
    // it is the open file under any path, not an existing file, or cannot be read.
    std::unique_ptr<CADODatabase> AbreBaseDadosExterna(const QString& caminho);
    // Reads the chosen terms of the other file (its numbers, in that order) into this database:
    // nothing without a term; the open file and a file of another version refused; after the
    // question, one transaction holds the reference mergers, the terms' rows, names and colours
    // and their per-term tables. The records overwritten (with their previous content) and the
    // rows left out for want of a teacher or course are appended to erros. False when nothing
    // was read: refused, not confirmed, or a database error (shown once; the database as before,
    // the reference records, terms and current model read again from it).
    bool LeBaseDados(const QString& caminho, const std::vector<int>& epocas, std::vector<BugData>& erros);
    // The mergers, reading the schema: records matched by their key, then updated or inserted
    // through the cursors; a record the checks refuse is skipped (its box shown) and gets no map
    // entry. The maps take the other file's numbers to this file's.
    void LeTiposSalaECategorias(const QString& esquema);
    void LeGruposDocentes(const QString& esquema, std::map<int, int>& grupos);
    void LeCursos(const QString& esquema, std::map<int, int>& cursos, std::vector<BugData>& erros);
    void LeTurmas(const QString& esquema, const std::vector<int>& epocas, std::vector<BugData>& erros);
    void LeSalas(const QString& esquema, const std::vector<int>& epocas, std::vector<BugData>& erros);
    void LeDisciplinas(const QString& esquema, const std::vector<int>& epocas, std::vector<BugData>& erros);
    void LeDocentes(const QString& esquema, const std::vector<int>& epocas, std::map<int, int>& docentes,
                    const std::map<int, int>& grupos, std::vector<BugData>& erros);
    // Term n of the schema as a term of this database (the term of the same sigla and start day
    // overwritten under its number, else a new one), with fresh name tables and its colours; its
    // number here, or -1 when refused (the open term, the term checks). Time units per hour that
    // the load would not take are written as 1 and listed in omitidos when given.
    int LeEpoca(const QString& esquema, int numEpoca, std::vector<BugData>* omitidos = nullptr);
    void LeDiasEpoca(const QString& esquema, int indiceOrigem, int indiceNovo, TEpoca* epoca);
    void LeHorasEpoca(const QString& esquema, int indiceOrigem, int indiceNovo, TEpoca* epoca);
    void LeHorasExtraEpoca(const QString& esquema, int indiceOrigem, int indiceNovo, TEpoca* epoca);
    void LeCoresEpoca(const QString& esquema, int origem, int alvo, TEpoca* epoca);
    // The reference records and the terms read again from the file and the current term's model
    // rebuilt: memory matches the file after a write that changed both and was rolled back.
    void RecarregaReferencias();

private:
    // The external file that a read may attach: an existing regular file that is none of an open
    // database's files (CBasesAbertas; box shown otherwise).
    bool VerificaFicheiroExterno(const QString& caminho);
    // Whether a term read may overwrite a row of that parent: a week of the open term is refused
    // while an export runs (EscritoresExportacao::LeBaseDados, shown).
    bool PassaSemanaCorrente(int pai) const;
    // While set, a database error inside a transaction level of ExecutaTransaccao rolls that level
    // back and reaches the caller, which ends the whole operation.
    bool m_bPropagaErrosBD = false;
    // While a read merges another database's records: where their refusals go, and the record the
    // next write is about.
    CRecusasLeitura* m_pRecusas = nullptr;
    void RegistoLido(const QString& registo);

public:
    // ---- Merge of another term into the open one ---------------------------------------------
    // Whether the two terms have the same grid: days, hours, time units per hour and hour kinds.
    bool JuntaEpoca(int origem, int destino);
    bool ComparaHorasEpocas(int indiceOrigem, int indiceDestino);
    // The source's extra-hour names into the open term's table, in one transaction; a renamed
    // one is listed ("Hora Extra:", "Anterior: X; Nova: Y"). False after a database error (shown,
    // nothing changed).
    bool JuntaHorasExtra(int origem, std::vector<BugData>& erros);
    // What the open term holds before a merge, as temporary tables of the connection.
    void CriaInstantaneosJuncao(int destino);
    void ApagaInstantaneosJuncao();
    // One highlighted row per class, room or teacher cell where a lesson held before the merge
    // meets a merged one. A database error is shown and ends the check.
    void VerificarHorarioTurmas(std::vector<BugData>& erros);
    void VerificarHorarioSalas(std::vector<BugData>& erros);
    void VerificarHorarioDocentes(std::vector<BugData>& erros);
    // The whole merge of term origem into the open one in one transaction: the end marks of the
    // records it uses, its extra hours and its tables; the collisions become rows. False when it
    // failed (shown; database and memory as before). The solution is then rebuilt from the
    // database (the undo records are dropped).
    bool JuntaEpocaComCursor(int origem, std::vector<BugData>& erros);
    void JuntaTabelas(int origem, std::vector<BugData>& erros);
    void CopiaDuracaoAulasDivisao(int origem, const QString& turma, const QString& disc, const QString& tipo,
                                  int divisao);
    void CopiaAulasDivisao(int origem, const QString& turma, const QString& disc, const QString& tipo,
                           int divisao);
    // The command after the term picker: refuses the open term and a term of another grid, asks,
    // merges; false when nothing was merged. `antesDeJuntar`, when given, runs after the yes and
    // before the merge (the windows on the solution that the merge rebuilds close there); false
    // from it merges nothing.
    bool JuntaEpocaNaCorrente(int origem, std::vector<BugData>& erros,
                              const std::function<bool()>& antesDeJuntar = nullptr);

private:
    // The span of an insertion of n selected cells from hora: the teaching hours cut down to the
    // units still to place; 0 when nothing is to be placed.
    int CalculaSpan(const DiscAtrib* disc, int hora, int n) const;
    // Whether the term teaches at that hour.
    bool IsHoraMarcada(int hora) const;
    bool IsEpocaConsolidada() const;
    // Before the teachers' lessons of the run are deleted: the first class those deletions reach
    // that another user holds is reported; false then.
    bool PodeApagarAulasProfessores(int dia, int hora, int n,
                                    const std::vector<ProfessorHorario*>& professores);
    // Removes one lesson of a class cell as the class window's Delete does.
    // perguntados: the groups asked about in this call, with the answer (true: the whole group).
    bool ApagaAula(TurmaHorario* turma, Aula* aula, int dia, int hora,
                   std::vector<std::pair<GrupoDisc*, bool>>& perguntados);
    // Whether the query (values bound) returns a row; on the given connection or the store's own.
    bool HaLinhas(const QString& sql, const QVariantList& valores, CADODatabase* db = nullptr) const;
    // The guard of a new last term: refuses (7, box shown) when a term starting after it has a
    // row of the query, which takes the term's number as its first value.
    int VerificaEpocasPosteriores(const TEpoca* fimActual, const TEpoca* fimNovo, const QString& sql,
                                  const QVariantList& valores);
    int ValidaDataEpoca(const QString& sigla, int ano, int mes, int dia) const;
    int ValidaTiposSalaDisciplina(const TiposSalaDisciplina& tipos) const;
    int ValidaAulasGrupo(const std::vector<DiscAtrib*>& discs, const QString& prefixo);
    template <class F> bool CopiaEmTransaccao(F&& passos);
    int NumeroEpocaActual() const;
    int ContaUtilizadoresIndice(const char* coluna, int indice);
    int GetEpocaTabNomeHorasExtraOuFalha(int indice);
    // The term's shared definition over the weeks' rows, with the lunch window of `almoco`; given
    // the definition the weeks had (`anterior`, the term's before a change), only what differs.
    void EscreveNomesSemanas(const TEpoca& epoca, const std::vector<TEpoca*>& semanas, const TEpoca& almoco,
                             const TEpoca* anterior = nullptr);
    // A copy of the term's definition and state, as `altera` changes it.
    static std::shared_ptr<TEpoca> NovaDefinicao(const TEpoca& epoca,
                                                 const std::function<void(TEpoca&)>& altera);
    // The statements of GravaEpocaActual for the new definition, and what follows their commit.
    void EscreveEpocaActual(const TEpoca& definicao, bool soAlteracoes);
    void AplicaEpocaActual(TEpoca* epoca);
    // How many terms and weeks use the index of that column; a database error reaches the caller.
    int ContaUtilizadoresIndiceOuFalha(const char* coluna, int indice);
    // The name-table write of the current term behind GravaTabelaDias and the like: `linhas` makes
    // the table's rows (the key, then the columns) from the rows stored now, and only the rows
    // that differ from those are written.
    bool GravaTabelaNomes(
        int (TEpoca::*indice)() const, void (TEpoca::*setIndice)(const int&), const char* coluna,
        int partilhas, const QString& tabela, const QStringList& colunas,
        const std::function<std::vector<ColunasValores>(const std::vector<ColunasValores>& guardadas)>&
            linhas,
        const std::function<void(TEpoca&)>& altera);
    // UPDATE of the definition columns of Epocas row numEpoca from the term, with the extra columns.
    void EscreveDefinicao(const TEpoca& epoca, int numEpoca, bool comIndiceDias,
                          const std::vector<std::pair<const char*, QVariant>>& extra);
    static void CopiaDefinicaoMemoria(const TEpoca& origem, TEpoca& alvo, bool comIndiceDias);
    // The end-mark correction on a connection, in the tables of the schema (empty: main).
    void AcertaFimEpocasEm(CADODatabase* db, const QString& esquema, const std::vector<int>& epocas);
    // The name tables of term n from the open file into the new file, each index (and the default
    // names) once.
    void CopiaNomesEpocaBD(CADODatabase* novo, int numEpoca);
    template <class F> bool LimpaFim(const char* erro, const QString& consulta, int numEpoca, F&& porLinha);
    void LimpaEntidadesInactivas(const TEpoca* epoca, CADODatabase* db);
    template <class H, class G, class C>
    void CopiaPreferencias(const std::vector<H*>& lista, G&& grava, C&& chave, const char* tabela,
                           const char* colunasDados);
    // A target of a preference copy: its marks cleared (a room's reservations too), then each
    // copied row marked with the loader's meaning.
    void LimpaPreferenciasCopia(TemHorario* alvo);
    void LimpaPreferenciasCopia(SalaHorario* alvo);
    static void MarcaLinhaCopiada(TemHorario* alvo, int dia, int hora, int tipo, const QString& texto);
    static void MarcaLinhaCopiada(SalaHorario* alvo, int dia, int hora, int tipo, const QString& texto);
    template <class Antiga, class Texto>
    void VerificaConflitos(const QString& consulta, Antiga&& antiga, Texto&& texto,
                           std::vector<BugData>& erros);
    void JuntaSubstituicao(int membro, int origem, std::vector<BugData>& erros);
    bool AtribuicaoAntiga(const QString& turma, const QString& disciplina, const QString& tipoAula,
                          int turno);
    // The weeks of the current term (its own number's when it is a term).
    std::vector<int> GetSemanasEpoca();
    // A weekly sum: 0 for a term without weeks, 0 after a database error.
    template <class F> double SomaSemanas(F&& porSemana);

    // The stored membership of each assignment whose group a timetable edit changed since its
    // class was last saved; by keys, so that no entry outlives what it names. Dropped with the
    // solution.
    struct SGrupoGuardado {
        QString turma;
        QString disciplina;
        QString tipoAula;
        int divisao = 0;
        QString grupo;
        bool mesmaSala = false;
        bool De(const DiscAtrib* disc) const;
    };
    std::vector<SGrupoGuardado> m_GruposGuardados;
    SGrupoGuardado* GrupoGuardadoDe(const DiscAtrib* disc);
    const SGrupoGuardado* GrupoGuardadoDe(const DiscAtrib* disc) const;
    // Before the first change of the assignment's membership: what memory holds is what is stored.
    void GuardaGrupoAntes(const DiscAtrib* disc);
    // After a change: an assignment back in its stored group has nothing left to write.
    void EsqueceSeGuardado(const DiscAtrib* disc);
    void TiraDoGrupo(GrupoDisc* grupo, DiscAtrib* disc);
    void PoeNoGrupo(DiscAtrib* disc, const QString& nomeGrupo, bool mesmaSala);
    // Inside the class's save into term `epoca`: the rows of the memberships that differ from the
    // stored ones, unless the save's check leaves them alone (another program has changed them
    // since they were read); a database error reaches the saver. EsqueceGruposTurma once it has
    // committed.
    void GravaGruposTurma(const TurmaHorario* turma, const TEpoca* epoca);
    void EsqueceGruposTurma(const TurmaHorario* turma);
    // The class's window put back: every membership of its assignments as stored.
    void RepoeGruposTurma(TurmaHorario* turma);
    // The check of a class revert: what keeps its cells from going back, and the classes of the
    // subject-group edits that go back with it.
    friend class CPlanoReposicao;
    // Whether the timetable holds what the file holds, no class lesson come or gone in its grid.
    bool IsComoGuardado(const TemHorario* horario) const;

    CFrameHorario* m_pFrame = nullptr;
    // While a user action runs (CAccaoHorario), its undo records wait here instead of going to
    // the frame; the count of the frame's stack emptied tells the action that they are stale.
    friend class CAccaoHorario;
    // A transaction opened on the connection itself holds the deferred memory changes there.
    friend class CAlteracoesAdiadas;
    std::vector<std::unique_ptr<CCmdHorario>>* m_pRegistosRetidos = nullptr;
    int m_nLimpezasCmd = 0;
};
