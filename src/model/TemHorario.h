#pragma once

#include "db/DbUtil.h"
#include "model/GrelhaSemanal.h"

#include "platform/DateTime.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class Aula;
class CExportDoc;
class CSolucaoHorario;
class CSuperficieDesenho;
class CWordDocument;
class DiscAtrib;
class QPainter;
class Modulo;
class ModuloComposto;
class ProfessorHorario;
class TEpoca;
class TurmaHorario;

// Base of every timetable of one entity: class (kind 0), teacher (1), subject assignment or
// joint subject (2), room (3). It owns the weekly grid, the lunch window, the legend position,
// the changed / must-save flags and the lock that guards changes of the grid.
//
// Locking: every grid-changing operation marked "locked" holds the recursive lock for its
// whole body; queries and counters take none. A caller that needs a stable reading (printing,
// exports) takes GetLock() itself. Several timetables are locked in one order only: a class,
// then its assignments, then their teachers and rooms.
class TemHorario {
public:
    enum { TIPO_TURMA = 0, TIPO_PROFESSOR = 1, TIPO_DISCIPLINA = 2, TIPO_SALA = 3 };

    TemHorario(int dias, int horas, int tipo, CSolucaoHorario* owner);
    // The copy starts changed and must be saved; it has its own lock and no export worker.
    TemHorario(const TemHorario& other);
    TemHorario& operator=(const TemHorario&) = delete;
    virtual ~TemHorario();

    // Identity, flags and legend.
    virtual bool IsMarcado() const { return m_bMarcado; }
    virtual void SetMarcado(bool v) { m_bMarcado = v; }
    // -1 in the base and for rooms; 0 class, 3 teacher, 2 assignment in the overrides.
    virtual int GetCodigoTipo() const { return -1; }
    // The entity's display name.
    virtual QString GetNome() const = 0;
    virtual void GetCodigo(QString& text) const { text.clear(); }
    // Whether the legend of the timetable's kind is shown.
    virtual bool UsaTemposNaoLectivos() const { return true; }

    // Cell and block queries.
    virtual int GetEscolha(int dia, int hora) const;
    virtual bool IsProibida(int dia, int hora) const;
    // Not occupied and not prohibited; the room's override answers its capacity (0 = not free).
    virtual int IsLivre(int dia, int hora) const;
    virtual bool HasProibicao(int dia, int first, int n) const;
    virtual int GetInicioAlmoco() const { return m_nInicioAlmoco; }
    virtual int GetFimAlmoco() const { return m_nFimAlmoco; }
    virtual int GetDuracaoAlmoco() const { return m_nDuracaoAlmoco; }
    virtual bool FaltaAlmocoCom(int dia, int hora, int n) const;
    virtual int CountHorasEscolha(int nivel) const;
    virtual int GetNumHorasLivres() const;
    virtual int GetNumHorasProibidas() const;
    virtual int CountEscolhaLivre(int nivel) const;
    virtual int GetNumAulasDia(int dia) const;
    virtual int GetNumAulas() const;
    virtual int CountHorasSeguidas(int dia, int hora, int n) const;
    // The run that starts at hora; hora is left at the free teaching hour that ended it.
    virtual int CountBlocoSeguido(int dia, int& hora) const;
    virtual int GetHorasOcupadasDia(int dia) const;
    virtual int GetHorasOcupadasDiaCom(int dia, int hora, int n) const;
    virtual int GetExcessoSeguidasDia(double maximo, int dia) const;
    virtual int GetExcessoSeguidas(double maximo) const;
    virtual int GetDefeitoSeguidasDia(double minimo, int dia) const;
    virtual int GetDefeitoSeguidas(double minimo) const;
    virtual int GetExcessoHorasDia(double maximo) const;
    virtual int GetFaltaAlmoco() const;
    virtual int GetFaltaAlmocoDia(int dia) const;
    virtual int GetFaltaAlmocoCom(int dia, int hora, int n) const;
    virtual double GetDesvioAulasDia() const;
    virtual bool HasFuro(int dia, int first, int n) const;
    virtual bool IsFuro(int dia, int hora) const;
    virtual int GetPrimeiraHoraAlmocoLivre(int dia) const;
    virtual int GetHoraAlmoco(int dia) const;
    virtual bool IsOcupado(int dia, int first, int n) const;
    virtual bool IsOcupada(int dia, int hora) const;
    virtual bool HasAulas() const;
    virtual bool HasAulasDia(int dia) const;
    // Appends one entry (day, first hour, gap hours) per run of gap hours.
    virtual void GetFuros(std::vector<int>& dias, std::vector<int>& horas, std::vector<int>& duracoes) const;
    virtual int GetCustoEscolha(int dia, int hora, int n, int w1, int w2, int w3) const;
    // The caller owns the list; null when the cell holds no lesson of the assignment.
    virtual std::unique_ptr<AulaList> GetAulasDisc(const DiscAtrib* disc, int dia, int hora) const;
    virtual const AulaList* GetAulas(int dia, int hora) const;
    virtual double GetRacioHorasLivres() const;
    virtual int GetTemposPorColocar() const { return 0; }
    virtual int GetTemposColocados() const { return 0; }

    // Identity and order of timetables of one kind.
    virtual bool IsSame(const TemHorario* other) const = 0;
    virtual bool IsLess(const TemHorario* other) const = 0;

    virtual void SetAlterado(bool v) {
        m_bAlterado = v;
        m_bGravar = true;
    }
    virtual bool IsAlterado() const { return m_bAlterado; }

    virtual void GetPosicaoLegenda(int& x, int& y) const {
        x = m_nLegendaX;
        y = m_nLegendaY;
    }
    virtual void SetPosicaoLegenda(int x, int y);
    // The legend's place put back as it was before an edit given up: no mark changes.
    void RepoePosicaoLegenda(int x, int y) {
        m_nLegendaX = x;
        m_nLegendaY = y;
    }
    // Nothing left to save: memory holds what the file holds, and so the print mark the file has.
    virtual void ClearGravar() {
        m_bGravar = false;
        m_bImpressaoGuardada = m_bAlterado;
    }
    // A timetable that holds again what the file holds (changes given up): nothing to save, the
    // print mark as the file has it, no cell marked changed.
    void RepoeMarcasGuardadas();
    // A stored legend row put back as read: its place (a column outside 0..dias or a row outside
    // 0..horas becomes 1) and print flag, with nothing left to save.
    void RepoeLegenda(int px, int py, bool impressao, int dias, int horas);
    // The columns of the legend row the user edits (its place; a teacher's notes) as the database
    // held them when this program last read or wrote the row, a place outside the grid included;
    // empty when it read none. A save writes only those it changed since, and none another program
    // has changed since unasked.
    const ColunasValores& GetLegendaLida() const { return m_LegendaLida; }
    void SetLegendaLida(ColunasValores lida) { m_LegendaLida = std::move(lida); }

    // Grid editing.
    virtual void SetProibicao(int dia, int hora);
    virtual void ClearProibicao(int dia, int hora);
    virtual void SetEscolha(int dia, int hora, int nivel);
    // A stored mark: a forbidden hour (tipo 0) or a choice of that level.
    void AplicaMarca(int dia, int hora, int tipo);
    virtual void ClearEscolha(int dia, int hora);
    virtual void ClearPreferencias();
    virtual void SetAlmoco(int inicio, int fim, int duracao);
    virtual void ClearAlmoco();
    virtual void SetHoraAlmoco(int dia, int hora);
    virtual void ClearHoraAlmoco(int dia, int hora);
    virtual void ClearAlmocoDia(int dia);
    virtual void RemoveAllAulas();
    virtual void SetDimensao(int dias, int horas);
    virtual void SetIntervalo(int hora);
    virtual void ClearIntervalo(int hora);
    virtual bool IsHoraLectiva(int hora) const;
    virtual void RemoveAulasDisc(int dia, int first, int n, const DiscAtrib* disc);
    virtual void RemoveAllAulasDisc(const DiscAtrib* disc);
    virtual void RemoveAulasDiscHoras(int dia, int first, int n, const DiscAtrib* disc);
    virtual void RemoveAula(Aula* aula);
    virtual void RemoveAulasDe(const TurmaHorario* owner, int dia, int hora);
    virtual void RemoveAulasDeDia(const TurmaHorario* owner, int dia);
    virtual void RemoveAllAulasDe(const TurmaHorario* owner);
    // The arguments are for the overrides.
    virtual void LimparCom(int a = 0, int b = 0, int c = 0);
    virtual void Limpar();
    virtual void CopyPreferencias(const TemHorario& other);
    // Copies what another timetable holds of its own, neither its grid nor its links to other
    // timetables: print layout, lunch window, legend position and info, ratio and mark. The
    // copy constructors and the copy of a whole solution share it (and each kind's own).
    void CopyDados(const TemHorario& other);
    // The legend row after an output: a row that exists gets its print mark only (the place and a
    // teacher's notes are the window's save's, and what another program wrote there stays); a
    // missing one is made whole. The error's text, shown nowhere, when it could not be written.
    virtual std::optional<QString> GravaLegenda() { return std::nullopt; }
    // The timetable was printed or exported: its print mark goes, in the database and in memory,
    // or in neither (the error's text, shown nowhere, when the row could not be written).
    std::optional<QString> MarcaSaida();
    // Splits a cell text into row labels and values; returns the number of rows.
    virtual int SetInfo(const QString& text, QChar separator);

    // ---- Outputs: printed page, text, HTML and Word files, and the export worker ----------
    // They read the grid under the timetable's lock. None of them changes the changed flag: a
    // caller that has really printed in lesson mode calls SetAlterado(false) itself.

    // Printing, in the surface's device units (dots); fonts are points at its resolution.
    virtual void DrawHorario(CSuperficieDesenho& dc, QSize pagina, bool preferencias);
    virtual void DrawRodape(CSuperficieDesenho& dc, QSize pagina);
    // Draws the header block in the band colW / 2 .. colW / 2 + largura; returns the y below it.
    virtual int DrawCabecalho(CSuperficieDesenho&, int /*largura*/, int /*colW*/) { return 0; }
    virtual void DrawLegenda(CSuperficieDesenho&, int /*topo*/, QSize /*extensao*/) {}
    // The height kept under the grid for a fixed legend; draws nothing.
    virtual int DrawInfo(CSuperficieDesenho&) { return 0; }
    virtual bool IsLegendaFixa() const { return false; }
    // The text of one cell: the lessons' texts, or with `preferencias` the cell's mark.
    virtual bool GetTextoHora(int dia, int hora, QString& text, bool preferencias) const;
    virtual bool UsaLegendaExtra() const { return false; }
    // The page on any painter: a printer, a PDF writer, an image.
    void DrawHorario(QPainter& painter, QSize pagina, bool preferencias);

    // The export of one file: the path chosen, then the writer of the chosen filter
    // (1 Word, 2 text, 3 HTML).
    virtual void Exportar(const QString& caminho, int filtro);
    virtual bool ExportWordPagina(CWordDocument& doc, double base, double escala);
    // Reads the template "Horario.dotx" of the application folder into the document; false, after
    // telling the user (the reason, then "Não existe ficheiro 'Horario.dotx'.", or the refusal of a
    // file of the open database), when it cannot.
    static bool AbreModeloWord(CWordDocument& doc);
    // The message of a Word document that could not be written: "Erro na gravação do ficheiro %s,
    // erro: %s"; the refusal of a file of the open database as it stands.
    static QString ErroGravacaoWord(const QString& caminho, const QString& erro);
    virtual void ExportWord(const QString& caminho);
    virtual void ExportTexto(const QString& caminho);
    // The text file's content: header, grid and footer, read under the timetable's lock.
    QString GetTextoFicheiro() const;
    // The file name proposed in the dialog, and the name that titles the HTML page.
    virtual QString& GetSigla(QString& text) const;
    virtual QString& GetNomeFicheiro(QString& text) const;
    virtual void GetCabecalhoTexto(QString&) const {}
    virtual double WordTitulo(CWordDocument& doc);
    virtual double WordCabecalho(CWordDocument&) { return 0.0; }
    virtual void WordCorpoTexto(QString& out) const;
    virtual void WordTabela(CWordDocument& doc, double altura, double base, double escala);
    virtual void GetRodapeTexto(QString& out) const;
    virtual void WordRodape(CWordDocument& doc);
    virtual void WordLegenda(CWordDocument&, double /*y*/) {}
    virtual void WordResumo(CWordDocument&, double /*y*/) {}
    virtual double WordAlturaInfo(CWordDocument&) { return 0.0; }

    // The HTML page.
    virtual void ExportHtml(const QString& caminho);
    // The term and the flag do not change the page. False when the file was not written.
    virtual bool ExportHtmlPagina(const QString& caminho, const TEpoca* epoca, bool flag);
    // The page's content, read under the timetable's lock.
    QString GetPaginaHtml() const;
    virtual void WriteHtmlCabecalho(QString&) const {}
    virtual void WriteHtmlTabela(QString& out) const;
    virtual void WriteHtmlInfo(QString&) const {}
    virtual void WriteHtmlRodape(QString& out) const;
    // The hours, from that one down, that one merged cell covers (0 when the cell shows
    // nothing of its own), and its text.
    virtual int GetHtmlCelula(int, int, QString&, const TEpoca*) const { return 0; }
    void WriteHtmlEstilo(QString& out) const;

    // On the calling thread: waits for a running export of this timetable, asks for the file
    // (CFileChooser) and only then starts a worker that writes it. Null when nothing started.
    CExportDoc* StartExport();
    // Waits for this timetable's export to end and deletes its worker.
    void StopExport();
    // The path with the extension of the filter appended unless it already has it.
    static QString CaminhoExportacao(const QString& caminho, int filtro);
    // A value inserted into an HTML page, with its markup characters escaped.
    static QString Html(const QString& texto);
    // The clock of the footers ("Horário elaborado em ..."); the empty function restores the
    // real one.
    static void SetRelogio(std::function<CDateTime()> relogio);
    static CDateTime GetAgora();

    // Non-virtual queries.
    bool IsProibidoBloco(int dia, int first, int n) const { return HasProibicao(dia, first, n); }
    int GetNumHorasLectivas() const;

    // Term accessors.
    TEpoca* GetEpoca() const;
    double GetTemposHora() const;
    void GetTituloEpoca(QString& text) const;
    void GetSubTituloEpoca(QString& text) const;
    int GetNumHorasExtra() const;

    // Plain accessors.
    int GetNumDias() const { return m_nDias; }
    int GetNumHoras() const { return m_nHoras; }
    int GetTipo() const { return m_nTipo; }
    GrelhaSemanal* GetGrelha() const { return m_pGrelha.get(); }
    CSolucaoHorario* GetOwner() const { return m_pOwner; }
    void SetOwner(CSolucaoHorario* owner) { m_pOwner = owner; }
    bool IsGravar() const { return m_bGravar; }
    double GetRacio() const { return m_dRacio; }
    void SetRacio(double r) { m_dRacio = r; }
    // Distinct cells of this grid covered by the candidate positions of the modules (all of each
    // block); with soPorColocar only the modules not yet placed count.
    int CountCelulasCobertas(const std::vector<Modulo*>& modulos, bool soPorColocar) const;
    // Lesson time to place over the cells that can take it; 1.5 when time is left and no cell can.
    static double RacioOcupacao(int tempos, int celulas) {
        if (celulas > 0)
            return static_cast<double>(tempos) / celulas;
        return tempos > 0 ? 1.5 : 0.0;
    }
    const QStringList& GetInfoLabels() const { return m_labels; }
    const QStringList& GetInfoValues() const { return m_values; }
    int GetPrintLayout(int i) const { return m_layout[i]; }
    void SetPrintLayout(int i, int v) { m_layout[i] = v; }
    // The lock guarding changes of the grid; recursive for its holder.
    std::recursive_mutex& GetLock() const { return m_cs; }

protected:
    // Appends the key to the list of keys A or B unless it is there already.
    static void AddChave(std::vector<int>& chaves, int chave);
    // Writes this timetable's legend row of `tabela` for the solution's term, keyed by the column
    // `chave`: updated when it is there, added otherwise, with `colunas` set to `valores`. Nothing
    // is written without a database or to one that cannot be written; a database error's text is
    // answered.
    std::optional<QString> GravaLinhaLegenda(const QString& tabela, const QString& chave,
                                             const QVariant& valorChave, const QStringList& colunas,
                                             const QVariantList& valores);
    // L = the integer part of limit x Tempos_Hora.
    int LimiteTempos(double limite) const;
    // Ends a grid-changing operation: changed and must-save set.
    void MarcaAlterado() { SetAlterado(true); }
    // Removes from one day the lessons that belong to the class; returns how many.
    int RemoveAulasDeHora(Dia& dia, const TurmaHorario* owner, int hora);
    // The term that the outputs show: the solution's own, else the data store's current one.
    TEpoca* GetEpocaSaida() const;
    // The period of the headers: "Semana : dd / mm / yyyy" for a calendar week, else
    // `anoLetivo` followed by the term's sigla.
    QString GetTextoPeriodo(const QString& anoLetivo) const;
    // The title and subtitle that open every printed header, in the band; returns the bottom.
    int DrawTitulos(CSuperficieDesenho& dc, int esquerda, int direita);
    // The anchor of a floating legend on the printed page: the centre of its grid cell.
    QPoint GetPontoLegenda() const;
    // The kinds' HTML header table: its opening (title and subtitle rows), its bold period
    // cell, and its close.
    void AbreCabecalhoHtml(QString& out) const;
    QString PeriodoHtml() const;
    static void FechaCabecalhoHtml(QString& out);
    // GetHtmlCelula of the kinds: `textoHora` gives the text of one hour of the day and
    // answers whether the hour has lessons; the cell covers the hours that follow with the
    // same text.
    int ContaHorasHtml(int hora, QString& text,
                       const std::function<bool(int hora, QString& texto)>& textoHora) const;

    int m_nDias = 0;
    int m_nHoras = 0;
    std::unique_ptr<GrelhaSemanal> m_pGrelha;
    int m_layout[5] = {0, 0, 0, 0, 0};
    int m_nInicioAlmoco = 0;
    int m_nFimAlmoco = 0;
    int m_nDuracaoAlmoco = 0;
    bool m_bAlterado = false;
    bool m_bGravar = false;
    // The print mark as the file holds it: the one memory had when it last had nothing to save, or
    // the one an output last wrote.
    bool m_bImpressaoGuardada = false;
    int m_nLegendaX = 1;
    int m_nLegendaY = 1;
    ColunasValores m_LegendaLida;
    QStringList m_labels;
    QStringList m_values;
    mutable std::recursive_mutex m_cs;
    double m_dRacio = 0.0;
    int m_nTipo = 0;
    CSolucaoHorario* m_pOwner = nullptr;
    bool m_bMarcado = false;
    // The running or finished export of this timetable; a copy has none.
    std::unique_ptr<CExportDoc> m_pExportDoc;
};
