#pragma once

#include "model/TemHorario.h"
#include "model/print/SuperficieDesenho.h"

#include <vector>

class ArmazemModelo;
class Sala;

// The weekly timetable of one room (kind 3): a room lesson for every hour a class has a lesson
// in the room, and the room's reservations (text-only lessons in cells marked reserved). The
// callers keep the class side in step; this grid changes only itself.
class SalaHorario : public TemHorario {
public:
    SalaHorario(CSolucaoHorario* owner, Sala* sala, int dias, int horas);
    SalaHorario(const SalaHorario& other) = default;

    ~SalaHorario() override;
    QString GetNome() const override;
    void GetCodigo(QString& text) const override;
    bool UsaTemposNaoLectivos() const override;
    // The room's capacity when the cell is free and not reserved, else 0.
    int IsLivre(int dia, int hora) const override;
    bool IsSame(const TemHorario* other) const override;
    bool IsLess(const TemHorario* other) const override;
    // Writes the room's row of LegendaSalas; a database error is shown and ends it.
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
    void DrawLegendaFixa(CSuperficieDesenho& dc, const RectDesenho& bloco, int largura);
    void DrawLegendaFlutuante(CSuperficieDesenho& dc);

    Sala* GetSala() const { return m_pSala; }
    bool IsMesmaSala(const SalaHorario* other) const;

    // Room lessons; each holds the lock and marks the timetable changed.
    void InsertAula(TurmaHorario* turma, DiscAtrib* disc, int dia, int hora);
    void InsertAulas(TurmaHorario* turma, DiscAtrib* disc, int dia, int hora, int n);
    // Only on a cell without lesson, prohibition or choice level; otherwise nothing happens.
    void InsertReserva(int dia, int hora, const QString& texto);

    // The room's mark of a cell as its ProibicaoSalas row stores it: 0 prohibited, 1 reserved
    // (the row's OcupacaoTexto holds the reservation's text), -1 to -3 a choice of level 1 to 3;
    // SemMarca when the cell needs no row. Rows written before choices had values of their own
    // hold 0 or 1 only, which read back as they were meant.
    static constexpr int SemMarca = -99;
    int GetTipoHoraMarca(int dia, int hora) const;
    // The reservation's text of a cell (empty without one).
    QString GetTextoReserva(int dia, int hora) const;
    // Puts a stored mark back whatever the cell holds: 0 prohibits, -1 to -3 choose, any other
    // value reserves with the text.
    void RepoeMarca(int dia, int hora, int tipoHora, const QString& texto);
    // Removes the first item of the cell and clears its reservation mark; a cell without
    // lessons throws std::invalid_argument.
    void RemoveAulaTurma(int dia, int hora);
    // Removes the cell's reservation (its text-only lesson and its mark), leaving the class
    // lessons of the hour; false when the cell was not reserved.
    bool RemoveReserva(int dia, int hora);

    // Free-room questions (no lock): the capacity, or 0.
    int GetCapacidadeLivre(int dia, int hora, int n) const;
    // Asks the database instead of the grid: the capacity when no stored lesson or room mark
    // lies in the run; 0 for a run of no hours (n <= 0). A database error reaches the caller.
    int HasAulasNaBD(int dia, int hora, int n, ArmazemModelo* armazem) const;
    // The modules placed exactly at (dia, hora, duracao) that use this room; emptied when a
    // fixed one does.
    void CheckAulasTurma(std::vector<Modulo*>& modulos, int dia, int hora, int duracao) const;

    // Teachers and classes in the room (no lock).
    int CountProfessores() const;
    void GetTextoTurmas(QString& text) const;
    using TemHorario::GetAulas;
    void GetAulas(std::vector<TurmaHorario*>& turmas) const;

    // The stored room of one lesson hour; a database error is shown and ends the operation.
    void SetSalaAulasBD(int dia, int hora, const DiscAtrib* disc, ArmazemModelo* armazem) const;
    void ClearSalaAulasBD(int dia, int hora, const DiscAtrib* disc, ArmazemModelo* armazem) const;

private:
    Sala* m_pSala = nullptr;
};
