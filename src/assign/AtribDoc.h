#pragma once

#include "assign/EscritaAtrib.h"
#include "model/AtribDados.h"
#include "model/LessonType.h"
#include "store/JanelasDetentoras.h"
#include "store/RegrasCarga.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CAtribDono;
class CAtribObserver;
class CLink;
class COrvoCommandEx;
class DiscAtrib;
class DiscTurmas;
class EspacoDiscEx;
class GrupoDisc;
class Professor;
class ProfessorHorario;
class SalaHorario;
class TabHora;
class TemHorario;
class Turma;
class TurmaHorario;

// The assignment document: while it is open it holds the class and teacher timetables whose
// subject and teacher assignments the user edits (taken out of the term's current solution), the
// subjects shared by several of those classes, the term's subject groups and spacing rules, the
// edit buffer of the record shown in the detail pane and the undo list of assignment commands.
// Closing it hands everything back to the solution.
//
// Headless: its views observe it (mode changes and updates), its owner (the main window) is told
// when it is loaded and closed, questions and boxes go through the message handler, the
// incompatible-hours question through OrvoCursorDiscDoc's hook, the wait cursor through
// CCursorEspera. UI thread only.
//
// Every user operation that writes (a command's Do, the Undo of "A&nular", the write of the edit
// buffer, the record operations of the forms, the replication over calendar weeks) is one
// transaction (CEscritaAtrib). A database that cannot be written refuses it with nothing changed;
// a Do whose write fails is rolled back and undone in memory, and is not listed; an undo whose
// write fails changes nothing and stays listed.
class CAtribDoc : public CAtribDados {
public:
    // The values of a subject assignment as the dialogs and the detail pane give them.
    struct SValores {
        double horas = 0.0;
        int numAulas = 0;
        int alunos = 0;
        bool opcao = false;
        QString sala;
        QString nomeTurno;
        bool operator==(const SValores&) const = default;
    };
    // The six copy options, in the order of the copy dialog's list.
    enum {
        COPIA_DOCENTES = 0,
        COPIA_GRUPOS,
        COPIA_ESPACAMENTOS,
        COPIA_AULAS,
        COPIA_PREF_TURMA,
        COPIA_PREF_DISCIPLINAS
    };
    using OpcoesCopia = std::array<bool, 6>;

    explicit CAtribDoc(CAtribDono* dono = nullptr);
    CAtribDoc(const CAtribDoc&) = delete;
    CAtribDoc& operator=(const CAtribDoc&) = delete;
    // A document still loaded is closed first.
    ~CAtribDoc() override;

    // ---- Loading and closing ------------------------------------------------------------------
    // Fills the document from the store's current solution: the listed classes and teachers (null:
    // every timetable of the solution), the shared subjects, the term's groups and spacing rules.
    // In multi-user mode (a session with names and an id of 1 or more) it re-reads and locks the
    // classes of the groups and of the chosen teachers, re-reads the chosen classes (dropping one
    // that cannot be read) and marks them as edited.
    void LoadAtribuicoes(TabHora* tabHora, CLink* link, const std::vector<Turma*>* turmas,
                         const std::vector<Professor*>* professores);
    // Releases the session's classes, writes a modified current record, empties the undo list and
    // hands the timetables, groups and rules back to the solution.
    void OnCloseDocument();
    // Never asks: the current record is written silently when the document closes.
    bool SaveModified() { return true; }
    bool IsCarregado() const { return m_bCarregado; }
    bool IsMultiUtilizador() const { return m_bMultiUtilizador; }

    // ---- Views and owner ----------------------------------------------------------------------
    void AddObserver(CAtribObserver* observer);
    void RemoveObserver(CAtribObserver* observer);
    const std::vector<CAtribObserver*>& GetObservers() const { return m_Observers; }
    // Tells every view but the sender (none: all) that the document changed.
    void UpdateAllViews(CAtribObserver* remetente = nullptr);
    void SetDono(CAtribDono* dono) { m_pDono = dono; }

    bool IsModified() const { return m_bModificado; }
    // A record no longer modified is no longer refused either.
    void SetModifiedFlag(bool modificado = true) {
        m_bModificado = modificado;
        m_bEdicaoRecusada = m_bEdicaoRecusada && modificado;
    }

    // ---- Data ---------------------------------------------------------------------------------
    TabHora* GetTabHora() const { return m_pTabHora; }
    CLink* GetLink() const { return m_pLink; }
    const std::vector<TurmaHorario*>& GetTurmas() const { return m_Turmas; }
    const std::vector<ProfessorHorario*>& GetProfessores() const { return m_Professores; }
    const std::vector<DiscTurmas*>& GetListaDiscTurmas() const { return m_DiscTurmas; }
    const std::vector<GrupoDisc*>& GetGrupos() const { return m_Grupos; }
    const std::vector<EspacoDiscEx*>& GetEspacos() const { return m_Espacos; }
    const std::vector<Turma*>& GetTurmasEscolhidas() const { return m_TurmasEscolhidas; }
    const std::vector<Professor*>& GetProfessoresEscolhidos() const { return m_ProfessoresEscolhidos; }
    // Read mode ("Leitura") or edit mode.
    bool IsLeitura() const { return m_bLeitura; }
    // Kind of the item selected in the assignment view (-1 none, 0 class, 2 assignment or shared
    // subject, 3 teacher) and its tab (0, 1 or 2); set by the view.
    int GetTipoSeleccionado() const { return m_nTipoSeleccionado; }
    void SetTipoSeleccionado(int tipo) { m_nTipoSeleccionado = tipo; }
    int GetSeparador() const { return m_nSeparador; }
    void SetSeparador(int separador) { m_nSeparador = separador; }
    // Set by the view while it changes the check marks of its trees.
    bool IsActualizandoArvore() const { return m_bActualizandoArvore; }
    void SetActualizandoArvore(bool v) { m_bActualizandoArvore = v; }

    // ---- Look-ups (exact texts; an empty key finds nothing) ------------------------------------
    TurmaHorario* FindTurmaHorario(const QString& sigla) const override;
    // The class among the document's classes, else in the current solution.
    DiscAtrib* FindDiscAtrib(const QString& descricao, const QString& turma) const override;
    DiscTurmas* FindDiscTurmas(const QString& descricao) const;
    ProfessorHorario* FindProfessorHorario(int numero) const;
    ProfessorHorario* FindProfessorPorNome(const QString& nome) const;
    GrupoDisc* FindGrupoDiscNome(const QString& nome) const;
    bool HasTurmaMarcada() const;
    bool IsTurmaEmUsoPorOutros(const QString& sigla) const;
    // The stored weekly hours of the assignment in the current term (0 when flag is 0), and summed
    // over the term's calendar weeks.
    double GetHorasMax(const DiscAtrib* disc, int flag);
    double GetHorasMaxTotal(const DiscAtrib* disc) const override;
    // What the lists read of the document: the assignment's stored hours in one calendar week.
    double GetHorasMax(const DiscAtrib* disc, int numEpocaSemana) const override;
    // For each shared subject and each of its classes, that class's assignment of the same
    // subject, lesson type and division number.
    void CollectDiscAtribs(const std::vector<DiscTurmas*>& lista, std::vector<DiscAtrib*>& discs) const;
    // The forms' record search (F9): a number from 1 to the count selects that record, else the
    // first name containing the text. A number below 1 is passed over like an empty one.
    bool FindTurma(const QString& numero, const QString& texto);
    bool FindGrupoDisc(const QString& numero, const QString& texto);

    // ---- The picker interface -------------------------------------------------------------------
    ArmazemModelo* GetArmazem() const override;
    std::vector<Turma*> GetTurmasRegisto() const override { return m_TurmasEscolhidas; }
    std::vector<TurmaHorario*> GetTurmasHorario() const override { return m_Turmas; }
    std::vector<DiscTurmas*> GetDiscTurmas() const override { return m_DiscTurmas; }

    // ---- Model operations of the commands (no database) ------------------------------------------
    void AddTurmaHorario(TurmaHorario* turma);
    // A timetable of the solution (a teacher the document was not loaded with) leaves the
    // solution's list: the document holds it until close, like those it was loaded with.
    void AddProfessorHorario(ProfessorHorario* professor);
    void AddDiscTurmas(DiscTurmas* discTurmas);
    void AddGrupoDisc(GrupoDisc* grupo);
    bool RemoveTurmaHorario(const QString& sigla, bool apaga);
    void RemoveTurma(const QString& sigla);
    void RemoveProfessorHorario(int numero);
    // Removes the teacher's timetable from the document and gives it back to the solution.
    void DevolveProfessorHorario(int numero);
    void RemoveDiscTurmas(const QString& descricao);
    void RemoveGrupoDisc(const QString& nome);
    bool RemoveDiscAtrib(DiscAtrib* disc);
    bool InsertDiscAtrib(TurmaHorario* turma, DiscAtrib* disc);
    // May ask the incompatible-hours question; false when refused.
    bool AtribuirDocente(int numero, DiscAtrib* disc);
    void ApagarAulasDisc(DiscAtrib* disc);
    // Before a teacher timetable is deleted: every class naming it as director or secretary loses
    // that role in memory (the stored row stays), and it stops being the current teacher.
    void EsqueceProfessor(const ProfessorHorario* professor);
    // A new class timetable of the current term for the class, with the term's lunch window and
    // breaks. A new teacher timetable, with everything the term stores for him
    // (CLinhasProfessor::CriaHorario).
    TurmaHorario* CriaTurmaHorario(Turma* turma) const;
    ProfessorHorario* CriaProfessorHorario(Professor* professor) const;
    // The timetable for a teacher the document does not hold: the solution's when it has one (a
    // teacher the document was not loaded with, or one given a service while it is open; then
    // daSolucao is set), else a new one. A teacher never has two: both would go to the solution at
    // close.
    ProfessorHorario* HorarioParaDocente(Professor* professor, bool& daSolucao) const;
    // The same for a class: the timetable the document keeps aside for it (a class without
    // assignments; taken back, and guardada set), else a new one; either takes the class's stored
    // rows (TabHora::CarregaLinhasTurma). A window may show the one kept aside: it is never
    // replaced by a second.
    TurmaHorario* HorarioParaTurma(Turma* turma, bool& guardada);
    // A class timetable taken back from those kept aside goes there again.
    void GuardaTurmaHorario(TurmaHorario* turma);

    // ---- Database writes (each keyed by the current term; a null object writes nothing) ---------
    bool SaveDiscAtrib(DiscAtrib* disc, bool gravaLegenda);
    void DeleteDiscAtrib(const DiscAtrib* disc);
    void SaveAulasDisc(const DiscAtrib* disc);
    void DeleteAulasDisc(const DiscAtrib* disc);
    void SaveDocenteDiscAtrib(int numero, const QString& descricao, const QString& turma);
    // papel: -1 none, 0 director, 1 first secretary, 2 second secretary.
    void DeleteDocenteDiscAtrib(const ProfessorHorario* professor, const QString& disciplina,
                                const QString& turma, const QString& tipoAula, int numDivisao, int papel);
    void DeleteDocente(const ProfessorHorario* professor);
    void SaveDocente(const ProfessorHorario* professor);
    void DeletePreferencias(const TemHorario* horario, const QString& tabela);
    void SavePreferencias(const TemHorario* horario, const QString& tabela);
    void DeleteTurma(const QString& sigla);
    void SaveTurma(const TurmaHorario* turma);
    // The class-director and legend rows of a class added to the document, each only when the
    // class has none stored: stored rows stay as they are (the timetable took them).
    void AcrescentaTurma(const TurmaHorario* turma);
    void InsertDiscEspacamento(const DiscAtrib* disc, const EspacoDiscEx* espaco);
    void DeleteDiscEspacamento(const DiscAtrib* disc, int numEspaco);
    void InsertDiscGrupo(const DiscAtrib* disc, const GrupoDisc* grupo);
    void DeleteDiscGrupo(const DiscAtrib* disc, const GrupoDisc* grupo);
    void DeleteDiscGrupo(const DiscAtrib* disc, const QString& nomeGrupo);
    CEscritaAtrib& GetEscrita() { return m_Escrita; }

    // ---- Spacing rules, subject groups and class directors (the forms) --------------------------
    // Each writes in one transaction after its checks and empties the undo list when it changed
    // the document (commands keep pointers to groups and rules).
    bool GetEspacamento(int numero, int& dias, int& horas) const override;
    // MAX(NumEspaco) + 1 of the term, 1 when none; -1 after a database error (shown).
    int GetProximoNumEspaco();
    bool InsertEspacamento(const std::vector<DiscAtrib*>& discs, int dias, int horas, bool almoco,
                           bool soTurma, bool mesmaDisciplina);
    bool UpdateEspacamento(const std::vector<DiscAtrib*>& discs, int dias, int horas, bool almoco,
                           bool soTurma, bool mesmaDisciplina);
    bool DeleteEspacamento();
    bool InsertGrupoDisc(std::vector<DiscAtrib*> discs, const QString& nome, bool mesmaSala);
    bool UpdateGrupoDisc(std::vector<DiscAtrib*> discs, const QString& nome, bool mesmaSala,
                         bool listaAlterada);
    bool DeleteGrupoDisc();
    // The lowest "VQG_<first seven characters of the sigla>_<nnn>" that no group of the document
    // has and no row of the term uses; empty when the class is not in the document.
    QString GetNovoNomeGrupo(const QString& sigla);
    bool SaveDirectorTurma(const QString& director, const QString& secretario1, const QString& secretario2,
                           const QString& sala, int ordem);
    int GetIndiceEspaco() const { return m_nEspacoActual; }
    void SetIndiceEspaco(int i) { m_nEspacoActual = i; }
    EspacoDiscEx* GetEspacoActual() const;
    int GetIndiceGrupo() const { return m_nGrupoActual; }
    void SetIndiceGrupo(int i) { m_nGrupoActual = i; }
    GrupoDisc* GetGrupoActual() const;
    int GetIndiceDirector() const { return m_nDirectorActual; }
    void SetIndiceDirector(int i) { m_nDirectorActual = i; }
    TurmaHorario* GetTurmaDirector() const;

    // ---- Current record and edit buffer ---------------------------------------------------------
    void SetDiscAtribActual(DiscAtrib* disc);
    void SetDiscAtribActual(const QString& descricao, const QString& turma);
    void SetDiscTurmasActual(DiscTurmas* discTurmas);
    void SetDiscTurmasActual(const QString& descricao);
    void SetProfessorActual(ProfessorHorario* professor);
    ProfessorHorario* SetProfessorActual(int numero);
    void SetTurmaActual(TurmaHorario* turma);
    void SetTurmaActual(const QString& sigla);
    // The first step of every command's Do and Undo.
    void LimpaSeleccao();
    DiscAtrib* GetDiscAtribActual() const { return m_pDiscAtribActual; }
    DiscTurmas* GetDiscTurmasActual() const { return m_pDiscTurmasActual; }
    ProfessorHorario* GetProfessorActual() const { return m_pProfessorActual; }
    TurmaHorario* GetTurmaActual() const { return m_pTurmaActual; }

    int GetDuracao(int i) const;
    void SetDuracao(int i, int valor);
    int GetNumDuracoes() const { return static_cast<int>(m_Buffer.duracoes.size()); }
    const SValores& GetBuffer() const { return m_Buffer.valores; }
    SalaHorario* GetBufferSala() const { return m_Buffer.sala; }
    void SetBufferSala(SalaHorario* sala) { m_Buffer.sala = sala; }
    void SetValores(int alunos, double horas, int numAulas, bool opcao, const QString& nomeTurno);
    void RedistribuiDuracoes();
    // After a change of the buffer: the record is modified while the buffer differs from the
    // current assignment, so that an edit that changed nothing (left with Esc, or the same value
    // typed again) writes nothing.
    void MarcaAlteracao();
    // A duration typed for lesson i of the buffer. The buffer takes it, unless the value is refused:
    // then the text of the field for the box ("<Duração inválida duma aula>" for a value of 0 or
    // less, or a lesson that would not fit in a day; "<Duração total das aulas>" beyond the weekly
    // hours' time units) and the buffer stays as it was. The value it holds already changes
    // nothing.
    QString AlteraDuracao(int i, long long valor);
    // The first value of the buffer that the load would not take back once written
    // (CRegrasCarga::CampoRecusado), with its durations as they would be written.
    CRegrasCarga::ECampo CampoRecusado() const;
    // Writes the current record when in edit mode and modified (GravaEdicao).
    bool ConfirmaEdicao();
    // The record being edited written before it is left (another selection, the end of edit mode,
    // the editor's window going): true when there was nothing to write or it was written; false
    // (said why) keeps it modified, in the buffer, and marked as refused until it is written,
    // dropped or left.
    bool GravaEdicao();
    // Leaving the record being edited: one whose write was refused asks first (the question's
    // text): "Sim" writes it, "Não" drops it, "Cancelar" keeps it; otherwise it is written. Before
    // the write the window's fields are asked whether they hold what they show (caixasAceitam,
    // which says why itself): one that refuses keeps the record, unwritten and as it was typed.
    // False when the record stays.
    bool DeixaEdicao(const QString& pergunta, const std::function<bool()>& caixasAceitam = {});
    bool IsEdicaoRecusada() const { return m_bEdicaoRecusada && m_bModificado; }
    bool SaveDiscAtribActual();
    bool SaveHorasDocente();
    void AlternaModo();
    // Esc: the buffer takes the current assignment's values again.
    void OnEsc();
    // The enabling rules of "&Listar...\tF8" and "A&nular\tCtrl+Z".
    bool IsListarActivo() const;
    bool IsAnularActivo() const { return !m_Undo.empty(); }

    // ---- Undo list and commands ------------------------------------------------------------------
    // Undoes the last command: its rows first, in one transaction, then memory. Refused (a failed
    // write, a window holding what it would free), it changes nothing and the command stays last.
    void Anular();
    bool UltimoComandoFeito() const;
    void ClearUndo();
    // Asked before a command's Do or an undo frees timetables (Libertados): VALIDACAO_OK, or a
    // refusal shown in a box while another open window holds one, its first words naming the
    // operation the user asked for. The document's own windows never refuse it.
    int ValidaLiberta(const std::vector<const TemHorario*>& horarios,
                      CJanelasDetentoras::Operacao operacao) const;
    // Whether a command of the undo list keeps that timetable, or one of that teacher, aside.
    bool IsRetido(const TemHorario* horario) const;
    bool IsProfessorRetido(int numero) const;
    int GetNumComandos() const { return static_cast<int>(m_Undo.size()); }
    // How many commands had their Do undone in memory after its write failed: what they freed
    // came back in new objects, which whoever held the old ones must look up again.
    int GetNumDesfeitos() const { return m_nDesfeitos; }
    const COrvoCommandEx* GetComando(int i) const;
    // The division number for a new assignment; -1 after a database error (shown).
    int GetNumDivisao(int numEpoca, const QString& turma, const QString& disciplina, LessonType tipo,
                      const QString& nomeTurno);
    // The marked classes into each listed calendar week of the term.
    bool ReplicaCalendario(const std::vector<int>& epocas);

    // Runs the steps (entry points below, a command for each class a choice names) as one user
    // operation: one transaction, so one wait for another program's lock and the database holding
    // all of it or none; the first refusal ends it, and a step refused, or a transaction that does
    // not commit, takes back every command the operation listed (undone in memory, last first).
    // Its boxes come once memory is back. True when it committed.
    bool UmaOperacao(const std::function<void()>& passos);

    // Entry points: each builds one command and runs it. True when it was kept on the undo list.
    bool AlterarDiscAtrib(const QString& descricao, const QString& turma, const SValores& valores);
    bool AlterarDiscTurmas(const QString& descricao, const SValores& valores);
    bool ApagarDiscAtrib(const QString& descricao, const QString& turma);
    bool CopiarAtribuicao(const QString& origem, const QString& alvo, const OpcoesCopia& opcoes);
    bool ApagarDiscTurmas(const QString& descricao);
    bool ApagarDocente(int numero);
    bool ApagarTurma(const QString& sigla);
    bool AtribuirDocenteDiscAtrib(int numero, const QString& descricao, const QString& turma);
    bool InserirDiscAtrib(const QString& turma, const QString& disciplina, LessonType tipo,
                          const SValores& valores);
    bool InserirTurmaDiscTurmas(const QString& turma, const QString& descricao);
    bool InserirDiscTurmas(const QString& disciplina, LessonType tipo, const SValores& valores);
    bool InserirDocente(int numero);
    bool InserirTurma(const QString& sigla);
    bool RetirarDocenteDiscAtrib(int numero, const QString& descricao, const QString& turma);
    bool RetirarDocenteDiscTurma(int numero, const QString& descricao);

    // The current term's number, 0 without one.
    int GetNumEpoca() const;

private:
    // The edit buffer.
    struct SBuffer {
        SValores valores;
        SalaHorario* sala = nullptr;
        std::vector<unsigned> duracoes;
        bool operator==(const SBuffer&) const = default;
    };
    // The buffer an assignment gives.
    static SBuffer BufferDe(const DiscAtrib* disc);
    // The buffer's durations as they are written: one per lesson, the last taking up what the
    // others leave of the weekly hours' time units.
    std::vector<unsigned> DuracoesGravadas() const;
    // The operation (UmaOperacao) under way: where its commands begin on the undo list, and
    // whether one of its steps was refused.
    struct SOperacao {
        size_t inicio = 0;
        bool recusada = false;
    };
    enum class ERegra { GuardaSeFeito, AcrescentaPrimeiro };
    // Runs the command's Do as one write transaction and lists it by the rule. A Do whose write
    // failed is rolled back, undone in memory (possibly into new objects) and deleted; its box
    // comes after that. operacao is what the user asked for, named by a refusal.
    bool Executa(std::unique_ptr<COrvoCommandEx> comando, ERegra regra,
                 CJanelasDetentoras::Operacao operacao = CJanelasDetentoras::Apagar);
    // The two change entry points: the command is listed first; once done, the buffer takes the
    // new values.
    bool ExecutaAlteracao(std::unique_ptr<COrvoCommandEx> comando, const SValores& valores);
    void ActualizaBuffer(const SValores& valores);
    void CarregaBuffer(const DiscAtrib* disc);

    void LoadGruposDisc(QStringList& turmas);
    void LoadEspacamentos(QStringList& turmas);
    void CarregaTurmas(const std::vector<Turma*>* turmas);
    void CarregaProfessores(const std::vector<Professor*>* professores);
    void CarregaDiscTurmas();
    void BloqueiaTurmas(QStringList bloqueadas);
    void LibertaTurmas();
    // At close: the timetables, shared subjects, groups and rules left empty go; a class kept aside
    // gives way to a timetable the document made for it.
    void ApagaVazios();
    void DevolveASolucao();
    // Whether another open window holds the timetable: the close then gives it back to the
    // solution rather than freeing it.
    bool IsDetidoPorOutros(const TemHorario* horario) const;
    // The class timetable of the sigla among the document's classes, else the solution's.
    TurmaHorario* GetTurmaDocOuSolucao(const QString& sigla) const;
    // A group or spacing operation changed the document: the commands' pointers may be stale.
    void AlteracaoRegistos();
    // One write transaction around a record operation of the forms.
    template <class F> bool EscreveRegisto(F&& passos);

    TabHora* m_pTabHora = nullptr;
    CLink* m_pLink = nullptr;
    CAtribDono* m_pDono = nullptr;
    std::vector<TurmaHorario*> m_Turmas;
    std::vector<DiscTurmas*> m_DiscTurmas;
    std::vector<ProfessorHorario*> m_Professores;
    bool m_bLeitura = true;
    int m_nTipoSeleccionado = -1;
    int m_nSeparador = 0;
    std::vector<Turma*> m_TurmasEscolhidas;
    std::vector<Professor*> m_ProfessoresEscolhidos;
    bool m_bActualizandoArvore = false;
    DiscTurmas* m_pDiscTurmasActual = nullptr;
    DiscAtrib* m_pDiscAtribActual = nullptr;
    TurmaHorario* m_pTurmaActual = nullptr;
    ProfessorHorario* m_pProfessorActual = nullptr;
    SBuffer m_Buffer;
    int m_nGrupoActual = -1;
    std::vector<GrupoDisc*> m_Grupos;
    int m_nEspacoActual = -1;
    std::vector<EspacoDiscEx*> m_Espacos;
    int m_nDirectorActual = -1;
    std::vector<std::unique_ptr<COrvoCommandEx>> m_Undo;
    int m_nDesfeitos = 0;
    SOperacao* m_pOperacao = nullptr;

    bool m_bModificado = false;
    bool m_bEdicaoRecusada = false;
    bool m_bCarregado = false;
    bool m_bMultiUtilizador = false;
    std::vector<CAtribObserver*> m_Observers;
    // Class timetables taken out of the solution that the document does not edit (without
    // assignments, or unreadable in multi-user mode); they go back at close.
    std::vector<TurmaHorario*> m_TurmasGuardadas;
    CEscritaAtrib m_Escrita;
    // While loaded the document holds timetables and undo records that point at the reference
    // records: the record forms may not delete one meanwhile, what they write of a teacher
    // reaches his timetable here, and nobody makes a second timetable for a teacher whose old one
    // the undo list keeps aside. Its own commands ask the other windows through it.
    std::unique_ptr<CJanelasDetentoras::Registo> m_pAberto;
};
