#pragma once

#include "model/LessonType.h"
#include "model/TemHorario.h"
#include "model/print/SuperficieDesenho.h"

#include <libxml/tree.h>

#include <QList>
#include <QString>

#include <atomic>
#include <utility>
#include <vector>

class CADODatabase;
class AulaTurma;
class Disciplina;
class EspacoDisc;
class EspacoDiscEx;
class GrelhaSemanal;
class GrupoDisc;
class Modulo;
class ProfessorHorario;
class SalaHorario;
class TurmaHorario;

// One subject taught to one class in one lesson type and one division: the
// unit the term's timetable is built from. Its own grid mirrors its placed
// lessons; placing and removing lessons tells its teachers, while the class
// and the room are kept in step by the caller.
class DiscAtrib : public TemHorario {
public:
    DiscAtrib(CSolucaoHorario* owner, Disciplina* disciplina, SalaHorario* salaPreferencial, LessonType tipo,
              int numDivisao, int numAulas, double horasMax, int alunos, int cor, int dias, int horas,
              TurmaHorario* turma, bool opcao, const QString& nomeTurno, int colocadas);
    // Copies the values and the marks of the grid; lessons, teachers, group,
    // rules and modules are not copied.
    DiscAtrib(const DiscAtrib& other);
    DiscAtrib& operator=(const DiscAtrib&) = delete;
    // The assignment's own values (the base's, its turn name, students, lessons, hours, colour,
    // option flag, durations and occupancy), not its identity, lessons or links.
    void CopyDados(const DiscAtrib& other);
    ~DiscAtrib() override;

    // Timetable family.
    int GetCodigoTipo() const override { return 2; }
    QString GetNome() const override;
    int GetCustoEscolha(int dia, int hora, int n, int w1, int w2, int w3) const override;
    int GetTemposPorColocar() const override;
    int GetTemposColocados() const override { return m_Colocadas; }
    bool IsSame(const TemHorario* other) const override;
    bool IsLess(const TemHorario* other) const override;

    // Outputs of the timetable: printed page, text, HTML and Word files, exchange XML.
    int DrawCabecalho(CSuperficieDesenho& dc, int largura, int colW) override;
    void DrawLegenda(CSuperficieDesenho& dc, int topo, QSize extensao) override;
    QString& GetSigla(QString& text) const override;
    QString& GetNomeFicheiro(QString& text) const override;
    void GetCabecalhoTexto(QString& out) const override;
    void WriteHtmlCabecalho(QString& out) const override;
    double WordCabecalho(CWordDocument& doc) override;
    // One lesson's text in an HTML cell, and the teachers' lines.
    QString GetTextoHtml(int dia, int hora, bool mostraNome, bool mostraSala, bool mostraTurma) const;
    QString GetProfessoresHtml(bool mostraCodigos, bool mostraNomes) const;
    // The subject's exchange XML elements (Disciplina::ExportXml): name, sigla, lesson type,
    // platform code and group, straight into the parent. True when the platform knows the
    // subject in the term; false after a database error.
    bool ExportXml(xmlNodePtr pai, xmlDocPtr doc, const TEpoca* epoca, CADODatabase* db) const;
    // The class's element: true when the platform knows the course plan of the assignment.
    bool ExportTurmaXml(xmlNodePtr pai, xmlDocPtr doc, CADODatabase* db, int numEpoca) const;

    // Values.
    Disciplina* GetDisciplina() const { return m_pDisciplina; }
    QString GetSiglaDisciplina() const;
    LessonType GetTipoAula() const { return m_TipoAula; }
    int GetNumDivisao() const { return m_NumDivisao; }
    const QString& GetNomeTurno() const { return m_NomeTurno; }
    void SetNomeTurno(const QString& nome) { m_NomeTurno = nome; }
    int GetAlunos() const { return m_Alunos; }
    void SetAlunos(int alunos) { m_Alunos = alunos; }
    int GetNumAulas() const { return m_NumAulas; }
    void SetNumAulas(int n) { m_NumAulas = n; }
    double GetHorasMax() const { return m_HorasMax; }
    void SetHorasMax(double horas) { m_HorasMax = horas; }
    int GetCor() const { return m_Cor; }
    void SetCor(int cor) { m_Cor = cor; }
    bool IsOpcao() const { return m_bOpcao; }
    void SetOpcao(bool opcao) { m_bOpcao = opcao; }
    int GetColocadas() const { return m_Colocadas; }
    void SetColocadas(int colocadas) { m_Colocadas = colocadas; }
    void AddColocadas(int n) { m_Colocadas += n; }
    TurmaHorario* GetTurma() const { return m_pTurma; }
    void SetTurma(TurmaHorario* turma) { m_pTurma = turma; }
    SalaHorario* GetSalaPreferencial() const { return m_pSalaPreferencial; }
    void SetSalaPreferencial(SalaHorario* sala) { m_pSalaPreferencial = sala; }
    GrupoDisc* GetGrupo() const { return m_pGrupo; }
    void SetGrupo(GrupoDisc* grupo) { m_pGrupo = grupo; }
    // Time units to fill a week: floor(Tempos_Hora x weekly hours + 0.5).
    int GetTemposAlvo() const;

    // Identity and order.
    bool IsMesmaDisc(const DiscAtrib* other) const;
    // A number equal for the assignments that IsMesmaDisc holds for, given by the search's problem
    // data when it is built (-1 before) and read by the search only, while that data lives.
    int GetChaveIdentidade() const { return m_ChaveIdentidade; }
    void SetChaveIdentidade(int chave) { m_ChaveIdentidade = chave; }
    bool IsMenorDisc(const DiscAtrib* other) const;

    // Labels.
    QString GetDescricao() const;
    QString GetLegendaTurma() const;

    // Teachers, kept in name order.
    void AddProfessor(ProfessorHorario* professor);
    // Links the teacher both ways in one call: the teacher joins the assignment (once) and the
    // assignment the teacher, with its share in percent. A link made one way only would leave
    // the teacher pointing at an assignment that does not know it.
    void LigaProfessor(ProfessorHorario* professor, int percentagem);
    void RemoveProfessor(ProfessorHorario* professor);
    void RemoveAllProfessores();
    // Drops the teacher from the list without telling it.
    void ForgetProfessor(const ProfessorHorario* professor);
    void CopyProfessores(const DiscAtrib* other);
    bool HasProfessor(const ProfessorHorario* professor) const;
    bool HasProfessorComum(const DiscAtrib* other) const;
    ProfessorHorario* FindProfessor(int numero) const;
    QString GetTextoProfessores() const;
    const std::vector<ProfessorHorario*>& GetProfessores() const { return m_Professores; }
    int GetNumProfessores() const { return static_cast<int>(m_Professores.size()); }

    // Durations.
    void AddDuracao(unsigned tempos);
    void SetDuracoes(std::vector<unsigned> duracoes) { m_Duracoes = std::move(duracoes); }
    const std::vector<unsigned>& GetDuracoes() const { return m_Duracoes; }
    const std::vector<unsigned>& GetDuracoesActuais() const { return m_DuracoesActuais; }
    void CheckDuracoes();
    void ActualizaDuracoes();
    void CalculaTemposLivres(int& celulas, int& tempos);
    double GetRacioOcupacao() const { return m_RacioOcupacao; }
    int GetTemposLivres() const { return m_TemposLivres; }
    int GetBlocosColocados(std::vector<unsigned>& lista);

    // The optimiser's modules of this assignment.
    void AddModulo(Modulo* modulo);
    void RemoveModulo(Modulo* modulo);
    Modulo* GetModulo(int i) const;
    int GetNumModulos() const { return static_cast<int>(m_Modulos.size()); }

    // Groups and spacing rules.
    void AddEspacoDisc(EspacoDisc* espaco);
    void RemoveEspacoDisc(EspacoDisc* espaco);
    void AddEspacoDiscEx(EspacoDiscEx* espaco);
    void RemoveEspacoDiscEx(EspacoDiscEx* espaco);
    const std::vector<EspacoDisc*>& GetEspacosDisc() const { return m_EspacosDisc; }
    const std::vector<EspacoDiscEx*>& GetEspacosDiscEx() const { return m_EspacosDiscEx; }
    void CopyEspacosDisc(const DiscAtrib* other);
    void CopyGrupo(const DiscAtrib* other);
    void LeaveGrupo();
    bool IsCompativel(const DiscAtrib* candidato) const;

    int GetViolacoesEspacoDiscDias(int dia, int hora, int n);
    int GetViolacoesEspacoDiscHoras(int dia, int hora, int n);
    int GetViolacoesEspacoDiscExDias(int dia, int hora, int n);
    int GetViolacoesEspacoDiscExHoras(int dia, int hora, int n);

    // Lesson placement: the assignment's own grid, then its teachers.
    void InsertAulas(TurmaHorario* turma, int dia, int hora, int n, SalaHorario* sala);
    void InsertAula(TurmaHorario* turma, int dia, int hora, SalaHorario* sala, bool fixa);
    void CopyHorario(const GrelhaSemanal& origem);
    void RemoveAulas(int dia, int hora, int n);
    void RemoveAllAulasETell();
    void RemoveAulasDasSalas();
    void ClearSala(int dia, int hora, SalaHorario* sala);
    void ChangeSala(SalaHorario* antiga, SalaHorario* nova, int dia, int hora, int n);

private:
    void CopiaAula(int dia, int hora, const AulaTurma* aula);

    Disciplina* m_pDisciplina = nullptr;
    LessonType m_TipoAula;
    int m_NumDivisao = 0;
    QString m_NomeTurno;
    int m_Alunos = 0;
    int m_NumAulas = 0;
    double m_HorasMax = 0.0;
    int m_Cor = -1;
    bool m_bOpcao = false;
    // Placed and removed outside the lock by the placing thread.
    std::atomic<int> m_Colocadas{0};
    std::vector<unsigned> m_Duracoes;
    std::vector<unsigned> m_DuracoesActuais;
    std::vector<ProfessorHorario*> m_Professores;
    TurmaHorario* m_pTurma = nullptr;
    SalaHorario* m_pSalaPreferencial = nullptr;
    GrupoDisc* m_pGrupo = nullptr;
    std::vector<EspacoDisc*> m_EspacosDisc;
    std::vector<EspacoDiscEx*> m_EspacosDiscEx;
    std::vector<Modulo*> m_Modulos;
    mutable QString m_Nome;
    int m_TemposLivres = 0;
    double m_RacioOcupacao = 0.0;
    int m_ChaveIdentidade = -1;
};
