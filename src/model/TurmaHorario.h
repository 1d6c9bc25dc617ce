#pragma once

#include "model/LessonType.h"
#include "model/TemHorario.h"
#include "model/print/SuperficieDesenho.h"

#include <QString>

#include <memory>
#include <vector>

class CCurso;
class DiscAtrib;
class Modulo;
class ModuloComposto;
class ProfessorHorario;
class SalaHorario;
class Turma;

// The weekly timetable of one class (kind 0). Its grid holds the class
// lessons of every subject assignment of the class; it owns those
// assignments. Besides the lessons it keeps the class-director data, the
// course, the classes sharing a teacher with it and the optimiser's modules
// (which belong to the solution).
class TurmaHorario : public TemHorario {
public:
    TurmaHorario(CSolucaoHorario* owner, Turma* turma, int dias, int horas);
    // An undo copy: the same teachers, rooms, rules and group, its lessons placed again.
    TurmaHorario(const TurmaHorario& other);
    // The class's own data: the base's, the meeting order, the course and the covered-time
    // figures; not its assignments nor its links to teachers and rooms.
    void CopyDados(const TurmaHorario& other);
    TurmaHorario& operator=(const TurmaHorario&) = delete;
    ~TurmaHorario() override;

    // Timetable family.
    void SetMarcado(bool v) override;
    int GetCodigoTipo() const override { return 0; }
    QString GetNome() const override;
    void GetCodigo(QString& text) const override;
    bool UsaTemposNaoLectivos() const override;
    int CountHorasEscolha(int nivel) const override;
    int GetNumHorasLivres() const override;
    int GetNumHorasProibidas() const override;
    int CountEscolhaLivre(int nivel) const override;
    bool IsOcupado(int dia, int first, int n) const override;
    bool IsOcupada(int dia, int hora) const override;
    bool HasAulasDia(int dia) const override;
    int GetTemposPorColocar() const override;
    int GetTemposColocados() const override;
    bool IsSame(const TemHorario* other) const override;
    bool IsLess(const TemHorario* other) const override;
    void RemoveAllAulas() override;
    void SetIntervalo(int hora) override;
    void ClearIntervalo(int hora) override;
    void RemoveAllAulasDisc(const DiscAtrib* disc) override;
    void LimparCom(int a = 0, int b = 0, int c = 0) override;
    void Limpar() override;
    // Writes the class's row of LegendaTurmas; a database error is shown and ends it.
    std::optional<QString> GravaLegenda() override;

    // Outputs of the timetable: printed page, text, HTML and Word files.
    int DrawCabecalho(CSuperficieDesenho& dc, int largura, int colW) override;
    void DrawLegenda(CSuperficieDesenho& dc, int topo, QSize extensao) override;
    int DrawInfo(CSuperficieDesenho& dc) override;
    bool IsLegendaFixa() const override;
    bool UsaLegendaExtra() const override;
    QString& GetSigla(QString& text) const override;
    QString& GetNomeFicheiro(QString& text) const override;
    void GetCabecalhoTexto(QString& out) const override;
    void WriteHtmlCabecalho(QString& out) const override;
    int GetHtmlCelula(int dia, int hora, QString& text, const TEpoca* epoca) const override;
    double WordCabecalho(CWordDocument& doc) override;
    void WordLegenda(CWordDocument& doc, double y) override;
    void WordResumo(CWordDocument& doc, double y) override;
    double WordAlturaInfo(CWordDocument& doc) override;
    void WriteHtmlInfo(QString& out) const override;
    // The printed legends: the fixed block under the grid, or the box at the legend position.
    void DrawLegendaFixa(CSuperficieDesenho& dc, const RectDesenho& bloco, int largura);
    void DrawLegendaFlutuante(CSuperficieDesenho& dc);

    Turma* GetTurma() const { return m_pTurma; }
    bool IsMesmaTurma(const TurmaHorario* other) const;
    // A number equal for the class timetables that IsMesmaTurma holds for, given by the search's
    // problem data when it is built (-1 before) and read by the search only, while that data lives.
    int GetChaveIdentidade() const { return m_ChaveIdentidade; }
    void SetChaveIdentidade(int chave) { m_ChaveIdentidade = chave; }
    void CopyDiscAtribs(const TurmaHorario* origem);

    // Lessons of the class grid only; the caller keeps the assignment, its
    // teachers and the room in step.
    void InsertAula(DiscAtrib* disc, int dia, int hora, SalaHorario* sala, bool fixa);
    // Refuses (logs, inserts nothing, returns false) a day outside the grid.
    bool InsertAulaDebug(DiscAtrib* disc, int dia, int hora, int n, SalaHorario* sala, bool fixa);
    void RemoveAulaSala(Aula* aula, int dia, int hora);
    void RemoveAulasDisc(int dia, int hora, const DiscAtrib* disc);
    void IsOcupadaDisc(const DiscAtrib* disc, int dia, int hora);
    void CopyAulasFrom(const TurmaHorario& origem);
    bool HasAulaFixa(int dia, int hora, int n) const;

    // Rooms of lessons.
    void ChangeSala(const DiscAtrib* disc, SalaHorario* antiga, SalaHorario* nova, int dia, int hora, int n);
    void ClearSala(const DiscAtrib* disc, int dia, int hora, SalaHorario* sala);
    void ClearSalaHora(int dia, int hora, SalaHorario* sala);

    // Assignments.
    void AddDiscAtrib(DiscAtrib* disc);
    const std::vector<DiscAtrib*>& GetDiscAtribs() const { return m_Discs; }
    int GetNumDiscs() const { return m_NumDiscs; }
    DiscAtrib* GetDiscAtrib(int i) const;
    DiscAtrib* FindDiscNum(const QString& sigla, LessonType tipo, int numDivisao) const;
    DiscAtrib* FindDisc(const QString& sigla, LessonType tipo, const QString& nomeTurno) const;
    DiscAtrib* FindDiscDescricao(const QString& descricao) const;
    void SetDiscDados(const QString& sigla, LessonType tipo, const QString& nomeTurno, SalaHorario* sala,
                      int alunos, bool opcao);
    void SetDiscDadosNum(const QString& sigla, LessonType tipo, int n, SalaHorario* sala, int alunos,
                         bool opcao);
    void RemoveDiscAtrib(DiscAtrib* disc, bool removeAulas);
    void DeleteDiscAtribs();
    void CheckDuracoes();
    void SetAlteradoTodos();
    std::unique_ptr<std::vector<DiscAtrib*>> GetDiscsComProfessor(const ProfessorHorario* professor) const;
    std::unique_ptr<std::vector<DiscAtrib*>> GetDiscsIguais(const DiscAtrib* disc) const;
    void GetProfessores(std::vector<ProfessorHorario*>& professores) const;
    bool HasDiscComAulas(const QString& sigla, LessonType tipo) const;
    bool HasDiscComProfessor(const QString& sigla, LessonType tipo) const;
    // One legend line per assignment; with umaPorDisciplina, one per subject.
    QString GetTextoDiscs(bool umaPorDisciplina = false) const;
    std::unique_ptr<AulaList> GetAulasDeProfessores(int dia, int hora,
                                                    const std::vector<ProfessorHorario*>& professores) const;
    int CountFuros() const;
    int CountEscolhaLivreDiscs(int nivel) const;
    bool CheckBlocoContiguo(int dia, int hora, int n) const;

    // Teachers shared with other classes, for meetings.
    bool HasProfessor(const ProfessorHorario* professor) const;
    bool HasProfessorComum(const TurmaHorario* other) const;
    bool HasProfessorComumExcepto(const TurmaHorario* other,
                                  const std::vector<ProfessorHorario*>& excluidos) const;
    void BuildTurmasRelacionadas(const std::vector<TurmaHorario*>& turmas,
                                 const std::vector<ProfessorHorario*>& excluidos);
    int GetNumTurmasRelacionadas() const { return static_cast<int>(m_TurmasRelacionadas.size()); }
    bool ConflituaCom(const TurmaHorario* other) const;

    // Class director and course.
    ProfessorHorario* GetDirector() const { return m_pDirector; }
    ProfessorHorario* GetSecretario1() const { return m_pSecretario1; }
    ProfessorHorario* GetSecretario2() const { return m_pSecretario2; }
    SalaHorario* GetSalaReuniao() const { return m_pSalaReuniao; }
    int GetOrdem() const { return m_Ordem; }
    void SetDirector(ProfessorHorario* director, ProfessorHorario* sec1, ProfessorHorario* sec2,
                     SalaHorario* sala, int ordem);
    int GetCodigoCurso() const { return m_CodigoCurso; }
    CCurso* GetCurso() const { return m_pCurso; }
    int GetAnoCurso() const { return m_AnoCurso; }
    void SetCurso(int codigo, CCurso* curso, int ano);

    // The optimiser's modules of the class.
    std::vector<Modulo*>& BuildModulos(int& contador);
    int AddModulo(Modulo* modulo);
    int AddModuloComposto(Modulo* modulo);
    int AddModuloFixo(Modulo* modulo) { return AddModuloComposto(modulo); }
    void RemoveModulo(Modulo* modulo);
    void RemoveModuloComposto(Modulo* modulo);
    void RemoveModuloFixo(Modulo* modulo) { RemoveModuloComposto(modulo); }
    void ClearModulos();
    void AddChaveA(int indice);
    void AddChaveB(int indice);
    void SetModulosDia(int indiceTurma);
    const std::vector<Modulo*>& GetModulos() const { return m_Modulos; }
    const std::vector<Modulo*>& GetModulosFixos() const { return m_ModulosFixos; }
    int GetNumModulos() const { return m_NumModulos; }
    int GetNumModulosFixos() const { return m_NumModulosFixos; }
    const std::vector<int>& GetChavesA() const { return m_ChavesA; }
    const std::vector<int>& GetChavesB() const { return m_ChavesB; }

    Modulo* FindModulo(int dia, int hora) const;
    std::unique_ptr<std::vector<Modulo*>> GetModulosDia(int dia) const;
    std::unique_ptr<std::vector<Modulo*>> GetModulosDiaCompativeis(const Modulo* modulo, int dia) const;
    std::unique_ptr<std::vector<Modulo*>> GetModulosPorColocar() const;
    bool GetModulosSala(std::vector<Modulo*>& modulos, const SalaHorario* sala, int dia, int hora,
                        int duracao) const;
    int CountModulosColocados() const;
    int CountModulosPorColocar() const;
    int CountModulosHora(int dia, int hora) const;
    int CountModulosVirtual() const;
    double GetCustoModulos(Modulo* avaliador) const;
    int GetDuracaoComposta() const;
    int CountTemposColocados(int& celulas, int& tempos);
    int GetTotaisHoras(int& celulas, int& tempos);
    int GetCelulasCobertas() const { return m_CelulasCobertas; }
    double GetRacioMedio() const { return m_RacioMedio; }
    double GetRacioMaximo() const { return m_RacioMaximo; }

private:
    void AddModulosSobrepostos(ModuloComposto* composto, Modulo* modulo, std::vector<Modulo*>& trabalho);
    void InsertAulaLocked(DiscAtrib* disc, Dia& dia, int hora, SalaHorario* sala, bool fixa);

    Turma* m_pTurma = nullptr;
    std::vector<DiscAtrib*> m_Discs;
    int m_NumDiscs = 0;
    std::vector<Modulo*> m_Modulos;
    std::vector<Modulo*> m_ModulosFixos;
    int m_NumModulos = 0;
    int m_NumModulosFixos = 0;
    ProfessorHorario* m_pDirector = nullptr;
    ProfessorHorario* m_pSecretario1 = nullptr;
    ProfessorHorario* m_pSecretario2 = nullptr;
    SalaHorario* m_pSalaReuniao = nullptr;
    int m_Ordem = 0;
    std::vector<int> m_ChavesB;
    std::vector<int> m_ChavesA;
    int m_CelulasCobertas = 0;
    double m_RacioMedio = 0.0;
    double m_RacioMaximo = 0.0;
    std::vector<TurmaHorario*> m_TurmasRelacionadas;
    int m_CodigoCurso = 0;
    CCurso* m_pCurso = nullptr;
    int m_AnoCurso = 0;
    int m_ChaveIdentidade = -1;
};
