#pragma once

#include "model/TemHorario.h"
#include "model/print/SuperficieDesenho.h"

#include <libxml/tree.h>

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class CADODatabase;
class Professor;
class SalaHorario;

// The timetable of one teacher (kind 1). Its grid mirrors the lessons of
// every assignment the teacher teaches; a second grid of the same shape
// holds the support lessons (one time unit of an extra activity each). It
// keeps the teacher's share of each assignment, the recorded extra service
// and the optimiser's modules of its assignments.
class ProfessorHorario : public TemHorario {
public:
    ProfessorHorario(CSolucaoHorario* owner, Professor* professor, int dias, int horas);
    // The copy becomes one more teacher of the same assignments.
    ProfessorHorario(const ProfessorHorario& other);
    // The teacher's own data: the base's, the support lessons, the observations, the declared
    // service and the covered time; not the assignments nor the optimiser's modules.
    void CopyDados(const ProfessorHorario& other);
    ProfessorHorario& operator=(const ProfessorHorario&) = delete;
    ~ProfessorHorario() override;

    // Timetable family.
    int GetCodigoTipo() const override { return 3; }
    QString GetNome() const override;
    void GetCodigo(QString& text) const override;
    bool UsaTemposNaoLectivos() const override;
    int GetTemposPorColocar() const override;
    bool IsSame(const TemHorario* other) const override;
    bool IsLess(const TemHorario* other) const override;
    void SetDimensao(int dias, int horas) override;
    // Empties both grids, the assignments with their shares, the service and the observations.
    void Limpar() override;
    // Writes the teacher's row of ObservacoesDocente (comment, legend position, printed flag;
    // never HorasDadas); a database error is shown and ends it.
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
    bool GetTextoHora(int dia, int hora, QString& text, bool preferencias) const override;
    void WriteHtmlInfo(QString& out) const override;
    void DrawLegendaFixa(CSuperficieDesenho& dc, const RectDesenho& bloco, int largura);
    void DrawLegendaFlutuante(CSuperficieDesenho& dc);
    // The teacher's exchange XML element (Professor::ExportXml).
    bool ExportXml(xmlNodePtr pai, xmlDocPtr doc, CADODatabase* db) const;
    // The contracted hours plus the hours taught beyond them.
    double GetHorasLectivas() const;
    // The support hours of every kind of the term, by position among its extra-hour types.
    double GetTotalHorasApoio() const;

    Professor* GetProfessor() const { return m_pProfessor; }
    int GetNumero() const;
    GrelhaSemanal* GetGrelhaApoio() const { return m_pGrelhaApoio.get(); }
    const QString& GetObservacoes() const { return m_Observacoes; }
    void SetObservacoes(const QString& texto) { m_Observacoes = texto; }

    // Assignments and shares (percent).
    void AddDiscAtrib(DiscAtrib* disc, int percentagem);
    void RemoveDiscAtrib(DiscAtrib* disc);
    int GetHorasDisc(const DiscAtrib* disc) const;
    void SetHorasDisc(const DiscAtrib* disc, int percentagem);
    const std::vector<DiscAtrib*>& GetDiscAtribs() const { return m_Discs; }
    int GetNumDiscs() const { return m_NumDiscs; }
    bool IsMesmoProfessor(const ProfessorHorario* other) const;
    bool HasTurma(const TurmaHorario* turma) const;
    bool HasTurmaNome(const QString& sigla) const;
    void GetTurmas(QList<TurmaHorario*>& lista) const;

    // Teacher lessons, placed by the assignments.
    void InsertAulas(TurmaHorario* turma, DiscAtrib* disc, int dia, int hora, int n, SalaHorario* sala);
    void InsertAula(TurmaHorario* turma, DiscAtrib* disc, int dia, int hora, SalaHorario* sala);
    void AddAulasDisc(DiscAtrib* disc);
    void CopyAulasTurma(DiscAtrib* disc, TurmaHorario* turma);
    void ChangeSala(int dia, int hora, SalaHorario* antiga, SalaHorario* nova, const DiscAtrib* disc);
    void SetSala(int dia, int hora, SalaHorario* sala, const DiscAtrib* disc);
    void ClearSala(int dia, int hora, SalaHorario* sala, const DiscAtrib* disc);

    // Support lessons.
    void InsertApoio(int dia, int hora, int chave);
    void RemoveApoio(int dia, int hora);
    void SetGrelhaApoio(const GrelhaSemanal& grelha);

    // Queries on the grid.
    int CountDiasComAulas() const;
    bool IsCompativel(const TemHorario* other, const DiscAtrib* disc) const;
    bool IsBlocoOcupado(int dia, int hora, int n) const;
    void CheckBloco(int dia, int hora, int n, AulaList* lista, bool& temAulas, bool& umaAula) const;

    // The optimiser's modules.
    void AddModuloUnico(Modulo* modulo, bool composto);
    void AddChaveA(int chave);
    void AddChaveB(int chave);
    void ClearModulos();
    int GetNumModulos() const { return static_cast<int>(m_Modulos.size()); }
    int GetNumModulosCompostos() const { return static_cast<int>(m_ModulosCompostos.size()); }
    const std::vector<Modulo*>& GetModulos() const { return m_Modulos; }
    const std::vector<Modulo*>& GetModulosCompostos() const { return m_ModulosCompostos; }
    const std::vector<int>& GetChavesA() const { return m_ChavesA; }
    const std::vector<int>& GetChavesB() const { return m_ChavesB; }
    int CountModulosColocados() const;
    int CountModulosPorColocar() const;
    int CountModulosHora(int dia, int hora) const;
    int GetDuracaoComposta() const;
    double GetCustoModulos(Modulo* avaliador) const;
    void RecalcModulos(int indice);
    int CountTemposColocados(int& cobertos, int& porColocar);
    int GetTemposCobertos() const { return m_TemposCobertos; }

    // Hours in clock hours.
    void AddHorasDisc(unsigned chave, double horas);
    void ClearHorasDisc();
    int GetNumServicos() const { return static_cast<int>(m_ServicoChaves.size()); }
    // The recorded service: the extra-hour keys and their hours, in the order recorded.
    const std::vector<unsigned>& GetServicoChaves() const { return m_ServicoChaves; }
    const std::vector<double>& GetServicoHoras() const { return m_ServicoHoras; }
    double GetHorasApoioTipo(unsigned chave) const;
    double GetHorasApoio(int chave) const;
    double GetHorasExtra() const;
    QString GetTextoHorasApoio() const;
    int UpdateInfo();

private:
    // Hours as the page and the Word legend show them: one decimal and "H" ("21.5H").
    static QString TextoHoras(double horas);

    Professor* m_pProfessor = nullptr;
    std::unique_ptr<GrelhaSemanal> m_pGrelhaApoio;
    QString m_Observacoes;
    int m_NumDiscs = 0;
    std::vector<Modulo*> m_Modulos;
    std::vector<Modulo*> m_ModulosCompostos;
    std::vector<DiscAtrib*> m_Discs;
    std::vector<int> m_Percentagens;
    std::vector<int> m_ChavesB;
    std::vector<int> m_ChavesA;
    std::vector<unsigned> m_ServicoChaves;
    std::vector<double> m_ServicoHoras;
    int m_TemposCobertos = 0;
};
