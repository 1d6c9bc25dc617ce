// The term's timetable model: assignments, durations, teachers and stored lessons, then the
// rules and annotations, read into a new solution.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOLeitura.h"
#include "db/ADORecordset.h"
#include "db/tables/ApoioSet.h"
#include "db/tables/AulaSet.h"
#include "db/tables/DirectorTurmaSet.h"
#include "db/tables/DiscEpSet.h"
#include "db/tables/DocAtribsSet.h"
#include "db/tables/EspacoDiscExSet.h"
#include "db/tables/GrupoDiscSet.h"
#include "db/tables/HFaltaSet.h"
#include "db/tables/HoraAulaSet.h"
#include "db/tables/LegSalaSet.h"
#include "db/tables/PlanoCursoSet.h"
#include "db/tables/PrfEpSet.h"
#include "db/tables/ProibDiscSet.h"
#include "db/tables/ProibProfSet.h"
#include "db/tables/ProibSalaSet.h"
#include "db/tables/ProibTurmaSet.h"
#include "db/tables/ServicoDocSet.h"
#include "db/tables/TurmaEpSet.h"
#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"
#include "model/LessonType.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/RelatorioCarga.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/LinhasProfessor.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/AndamentoConstrucao.h"
#include "store/IndiceLista.h"
#include "store/RegrasCarga.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

// The term's cell tables as one read gives them, each row with its rowid: what the build takes in,
// and the same rows as the save's check holds them.
struct TabHora::SCelulasEpoca {
    explicit SCelulasEpoca(CADODatabase* db)
        : aulas(db), proibicoesTurmas(db), apoios(db), proibicoesDocentes(db), proibicoesSalas(db),
          proibicoesDisciplinas(db) {}
    CAulaSet aulas;
    CProibTurmaSet proibicoesTurmas;
    CApoioSet apoios;
    CProibProfSet proibicoesDocentes;
    CProibSalaSet proibicoesSalas;
    CProibDiscSet proibicoesDisciplinas;
    CLinhasLidas::SLeitura lidas;
};

// What one build works on: the solution being built (not yet the store's), its term and the
// report list of the build; where it tells its way, when anywhere, with its steps done and to do.
struct TabHora::SConstrucao {
    CSolucaoHorario* sol;
    TEpoca* epoca;
    CRelatorioCarga* relatorio;
    CAndamentoConstrucao* andamento = nullptr;
    qint64 feitos = 0;
    qint64 total = 0;
    // The term's cells read already, or none: each is read where it is taken in.
    SCelulasEpoca* celulas = nullptr;
    // One more step: a row of the assignments, durations, teachers or lessons read or taken in,
    // a class's durations or timetable checked, a step of the solution's build begun or a class,
    // group lesson, spacing member or module gone through by it.
    void Passo() {
        if (!andamento)
            return;
        ++feitos;
        andamento->Constroi(feitos, std::max(total, feitos));
    }
    // The same as a call, for the reads of a table; none without andamento.
    std::function<void()> Aviso() {
        if (!andamento)
            return {};
        return [this] { Passo(); };
    }
    // The same for the solution's build, which also tells each step it begins.
    CSolucaoHorario::AvisoBuild AvisoSolucao() {
        if (!andamento)
            return {};
        return [this, etapa = -1](EEtapaBuild e) mutable {
            if (static_cast<int>(e) != etapa) {
                etapa = static_cast<int>(e);
                andamento->EtapaSolucao(e);
            }
            Passo();
        };
    }
    int numEpoca() const { return epoca->GetNumEpoca(); }
    int dias() const { return epoca->GetNumero_Dias(); }
    int horas() const { return epoca->GetNumero_Horas(); }
    bool NaGrelha(int dia, int hora) const {
        return dia >= 1 && dia <= dias() && hora >= 1 && hora <= horas();
    }
};

namespace {

// A column of the current row as the database holds it.
QVariant Valor(CADORecordset& rs, const char* coluna) {
    QVariant v;
    rs.GetFieldValue(QLatin1String(coluna), v);
    return v;
}

// "MAT", "MATP" or "MATP - 2": subject sigla, lesson-type suffix, division when above 0.
QString Rotulo(const QString& disciplina, const LessonType& tipo, int divisao) {
    if (divisao < 1)
        return disciplina + tipo.GetSufixo();
    return QStringLiteral("%1%2 - %3").arg(disciplina, tipo.GetSufixo()).arg(divisao);
}

void MostraErroLeitura(const CADOException& e) {
    ShowErrorBox(e.GetErrorMessage(), QString(), QString());
}

// A loader's problem with a row of the term, in the error box's three parts.
void MostraRelato(const QString& primeira, const QString& segunda, const QString& terceira) {
    ShowErrorBox(primeira, segunda, terceira);
}

// Opens the term's rows of a table and calls porLinha for each (and lida for each row as it is
// read, when given); a database error is shown and ends the table (false then).
template <class Set, class F>
bool LeTabela(CADODatabase* db, int numEpoca, const QString& ordem, std::function<void()> lida,
              F&& porLinha) {
    try {
        Set rs(db);
        rs.SetFilter(QStringLiteral("NumEpoca = ?"), {numEpoca});
        if (!ordem.isEmpty())
            rs.SetSort(ordem);
        rs.SetAvisoLinha(std::move(lida));
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext())
            porLinha(rs);
        return true;
    } catch (const CADOException& e) {
        MostraErroLeitura(e);
        return false;
    }
}

template <class Set, class F>
bool LeTabela(CADODatabase* db, int numEpoca, const QString& ordem, F&& porLinha) {
    return LeTabela<Set>(db, numEpoca, ordem, {}, std::forward<F>(porLinha));
}

// A cell table's rows of the term, one call a row: those the build's read of the term's cells
// holds, or, without one, read now.
template <class Set, class F>
bool LeTabelaCelulas(Set* lida, CADODatabase* db, int numEpoca, std::function<void()> aviso, F&& porLinha) {
    if (!lida)
        return LeTabela<Set>(db, numEpoca, QString(), std::move(aviso), std::forward<F>(porLinha));
    for (; !lida->IsEof(); lida->MoveNext())
        porLinha(*lida);
    return true;
}

// The steps of a term's build as its tables hold them: the rows of the assignments, durations
// (one per lesson of an assignment, as a term holds them), teachers and lessons, each read and
// then taken in; the classes given subjects, each checking its durations, checked for clashing
// lessons, cut into modules and counted, and the teachers given them, counted; the modules (about
// one per lesson of an assignment), each registered with its teachers, taken out of the grids,
// placed where it may go, put back and kept or set aside; and the beginning of each step of the
// solution's build.
qint64 PassosConstrucao(CADODatabase* db, int numEpoca) {
    try {
        CADORecordset rs(db);
        rs.Open(QStringLiteral("SELECT (SELECT 2 * COUNT(*) + 4 * COUNT(DISTINCT Turma) + 7 * "
                               "COALESCE(SUM(NumAulas), 0) FROM AtribuicaoDisciplinas WHERE NumEpoca = ?) + "
                               "(SELECT 2 * COUNT(*) + COUNT(DISTINCT NumDoc) FROM AtribuicaoDocentes WHERE "
                               "NumEpoca = ?) + "
                               "2 * (SELECT COUNT(*) FROM Aulas WHERE NumEpoca = ?)"),
                QVariantList{numEpoca, numEpoca, numEpoca});
        double total = 0;
        if (!rs.IsEof() && rs.GetFieldValueDouble(0, total))
            return static_cast<qint64>(total) + NumEtapasBuild;
    } catch (const CADOException&) {
        // Only the bar's measure is lost: the build reads the tables and shows what fails there.
    }
    return 0;
}

// While the timetables check their own data during a build, a box they show that the build
// has already shown (the same text) is not shown again.
class CFiltroRelatorio : public CMessageHandler {
public:
    explicit CFiltroRelatorio(CRelatorioCarga* relatorio)
        : m_pRelatorio(relatorio), m_pSeguinte(CMessageHandler::Current()) {}
    void ShowError(const QString& texto) override {
        if (m_pRelatorio->MostraUmaVez(texto))
            m_pSeguinte->ShowError(texto);
    }
    int Ask(const QString& texto, int botoes) override { return m_pSeguinte->Ask(texto, botoes); }

private:
    CRelatorioCarga* m_pRelatorio;
    std::shared_ptr<CMessageHandler> m_pSeguinte;
};

// Installs the filter for one scope.
class CFiltroActivo {
public:
    explicit CFiltroActivo(CRelatorioCarga* relatorio)
        : m_pAnterior(CMessageHandler::Install(std::make_shared<CFiltroRelatorio>(relatorio))) {}
    ~CFiltroActivo() { CMessageHandler::Install(m_pAnterior); }
    CFiltroActivo(const CFiltroActivo&) = delete;
    CFiltroActivo& operator=(const CFiltroActivo&) = delete;

private:
    std::shared_ptr<CMessageHandler> m_pAnterior;
};

// The look-ups of one loader of a build, per row, by their keys: the solution's and the store's
// own walk their lists whole, and a term of thousands of classes and teachers would take a time
// growing with the square of its rows. Within one loader the lists only grow, which the indexes
// follow; each finds the first element of a key, as those walks do.
class CProcuraConstrucao {
public:
    CProcuraConstrucao(const CSolucaoHorario* sol, const TabHora* tab) : m_pSol(sol), m_pTab(tab) {}

    TurmaHorario* Turma(const QString& sigla) {
        return m_Turmas.Procura(m_pSol->GetTurmas(), sigla,
                                [](const TurmaHorario& t) { return t.GetNome(); });
    }
    ProfessorHorario* Professor(int numero) {
        // A timetable without its teacher answers no number.
        return m_Professores.Procura(m_pSol->GetProfessores(), numero, [](const ProfessorHorario& p) {
            return p.GetProfessor() ? p.GetNumero() : std::numeric_limits<int>::min();
        });
    }
    SalaHorario* Sala(const QString& sigla) {
        return m_Salas.Procura(m_pSol->GetSalas(), sigla, [](const SalaHorario& s) {
            return s.GetSala() ? s.GetSala()->GetSigla() : QString(QChar(0));
        });
    }
    ::Disciplina* Disciplina(const QString& sigla) {
        return m_Disciplinas.Procura(m_pTab->GetDisciplinas(), sigla,
                                     [](const ::Disciplina& d) { return d.GetSigla(); });
    }
    // The class's assignment of that subject, lesson type and division (TurmaHorario::FindDiscNum).
    DiscAtrib* Disc(const TurmaHorario* turma, const QString& sigla, const LessonType& tipo, int divisao) {
        auto chave = [](const QString& s, const LessonType& t, int d) {
            return s + QChar(0) + QString::number(t.GetCode()) + QChar(0) + QString::number(d);
        };
        return m_Discs[turma].Procura(
            turma->GetDiscAtribs(), chave(sigla, tipo, divisao), [&](const DiscAtrib& d) {
                return chave(d.GetSiglaDisciplina(), d.GetTipoAula(), d.GetNumDivisao());
            });
    }

private:
    const CSolucaoHorario* m_pSol;
    const TabHora* m_pTab;
    CIndiceLista<TurmaHorario, QString> m_Turmas;
    CIndiceLista<ProfessorHorario, int> m_Professores;
    CIndiceLista<SalaHorario, QString> m_Salas;
    CIndiceLista<::Disciplina, QString> m_Disciplinas;
    std::unordered_map<const TurmaHorario*, CIndiceLista<DiscAtrib, QString>> m_Discs;
};

// A stored lesson row that the model cannot hold as it is, or null when it can: a day or hour that
// is not a whole number (it would be read as another hour), a second row of the same lesson hour
// (one row stands for all the assignment's lessons of a cell), or a lesson hour beyond the
// assignment's weekly time units. Such a row is reported once and left out, so that no lesson is
// counted twice and no count of lessons to place goes below 0.
const char* DefeitoLinhaAula(CAulaSet& rs, const DiscAtrib* disc, int dia, int hora) {
    if (!CRegrasCarga::IsInteiro(Valor(rs, "Dia")) || !CRegrasCarga::IsInteiro(Valor(rs, "Hora")))
        return "Aula com dia ou hora não inteiros";
    if (disc->IsOcupada(dia, hora))
        return "Aula repetida";
    if (disc->GetColocadas() >= disc->GetTemposAlvo())
        return "Aula a mais para a carga da disciplina";
    return nullptr;
}

// Reports a left-out lesson row once per load: "Aula repetida: 7A, MAT, dia 2, hora 3. Ignorada."
// The text reported.
QString ReportaLinhaAula(CRelatorioCarga* relatorio, const char* defeito, const QString& turma,
                         const QString& rotulo, int dia, int hora) {
    const QString texto = QStringLiteral("%1: %2, %3, dia %4, hora %5. Ignorada.")
                              .arg(QString::fromUtf8(defeito), turma, rotulo)
                              .arg(dia)
                              .arg(hora);
    relatorio->Reporta(texto, texto);
    return texto;
}

} // namespace

// Model ------------------------------------------------------------------------------------------

CRelatorioCarga* TabHora::RelatorioDaEpoca(int numEpoca) {
    // A reload of the term the last build read repeats none of that build's reports.
    if (!m_Relatorio || m_nEpocaRelatorio != numEpoca) {
        m_Relatorio = std::make_unique<CRelatorioCarga>();
        m_nEpocaRelatorio = numEpoca;
    }
    return m_Relatorio.get();
}

void TabHora::ConstroiModelo(int numEpoca, CAndamentoConstrucao* andamento) {
    TEpoca* epoca = GetEpoca(numEpoca);
    if (!epoca)
        return;
    // Each build is a new load, with its own reports.
    m_Relatorio.reset();
    CRelatorioCarga& relatorio = *RelatorioDaEpoca(numEpoca);
    // Time units per hour of 0 or less would make every lesson of the term one too many; more
    // than a week holds would overflow every count in time units.
    if (const QString defeito = CRegrasCarga::DefeitoTemposHora(*epoca); !defeito.isEmpty()) {
        const QString texto = QStringLiteral("Época: %1 com %2. Usado 1.").arg(epoca->GetSigla(), defeito);
        relatorio.Reporta(texto, texto);
        epoca->SetTempos_Hora(1.0);
    }
    TEpoca* anterior = m_pEpoca;
    const ParamOptimizacao parametrosAnteriores = m_Parametros;
    // The timetables reach their term through the store: the new term is current while they are
    // built. A build that fails gives the old term back and leaves the old solution in place.
    m_pEpoca = epoca;
    CarregaDiasHoras(epoca);
    auto solucao = std::make_unique<CSolucaoHorario>(this, epoca);
    SConstrucao c{solucao.get(), epoca, &relatorio, andamento};
    std::unique_ptr<SCelulasEpoca> celulas;
    try {
        if (andamento) {
            c.total = PassosConstrucao(m_pDatabase, numEpoca);
            andamento->Constroi(0, c.total);
        }
        // The term's cells as stored, read once: what the build takes in is what the save's check
        // holds.
        celulas = LeCelulasEpoca(numEpoca, c.Aviso());
        c.celulas = celulas.get();
        ConstroiSolucao(c);
    } catch (...) {
        m_pEpoca = anterior;
        m_Parametros = parametrosAnteriores;
        throw;
    }
    LimpaCmdHorario();
    m_pLidas->Toma(m_pDatabase, celulas ? std::move(celulas->lidas) : CLinhasLidas::SLeitura());
    std::unique_ptr<CSolucaoHorario> antiga = std::move(m_SolucaoPropria);
    m_SolucaoPropria = std::move(solucao);
    m_pSolucao = m_SolucaoPropria.get();
    // The new solution holds the memberships as stored.
    m_GruposGuardados.clear();
    antiga.reset();
    if (andamento)
        andamento->Constroi(std::max(c.total, c.feitos), std::max(c.total, c.feitos));
}

void TabHora::ConstroiSolucao(SConstrucao& c) {
    std::vector<Sala*> salas;
    salas.reserve(m_Salas.size());
    for (const auto& sala : m_Salas)
        salas.push_back(sala.get());
    c.sol->LoadSalas(salas);

    CarregaAtribuicoes(c);
    CarregaDuracoes(c);
    {
        CFiltroActivo filtro(c.relatorio);
        c.sol->UpdateTurmas(c.Aviso());
    }
    CarregaAtribuicoesDocentes(c);
    CarregaAulas(c);
    // Every teacher the term ties by a covered time or a service has his timetable before the
    // lunch window, the breaks and the teachers' rows are given: a timetable made after them would
    // miss them, and the next save would delete what memory never read.
    CLinhasProfessor professores;
    CarregaLinhasProfessores(c, professores);

    c.sol->AplicaDefinicoesEpoca();
    c.sol->MarcaHorasInactivas();

    AplicaLinhasProfessores(c, professores);
    CarregaProibicoesTurmas(c);
    CarregaProibicoesSalas(c);
    CarregaProibicoesDisciplinas(c);
    CarregaLegendasTurmas(c);
    CarregaLegendasDisciplinas(c);
    CarregaLegendasSalas(c);
    CarregaGruposDisciplinas(c);
    VerificaSobreposicoes(c);
    CarregaEspacamentos(c);
    CarregaParametros(c);
    c.sol->SetParametros(m_Parametros);

    CarregaDirectoresTurma(c);
    VerificaPlanoCursos(c);

    c.sol->Build(c.AvisoSolucao());
    try {
        c.sol->LoadFlagsImpressao();
    } catch (const CADOException& e) {
        MostraErroLeitura(e);
    }
    c.sol->LimpaAlteracoes();
}

void TabHora::RecarregaAulas() {
    if (!m_pSolucao || !m_pEpoca)
        return;
    LimpaCmdHorario();
    // The edits are gone, and the subject groups they took assignments out of come back as stored
    // with the lessons.
    for (TurmaHorario* turma : m_pSolucao->GetTurmas())
        if (TemGruposPorGravar(turma))
            RepoeGruposTurma(turma);
    SConstrucao c{m_pSolucao, m_pEpoca, RelatorioDaEpoca(m_pEpoca->GetNumEpoca())};
    m_pSolucao->RefreshTurmas();
    LeCelulas(CLinhasLidas::Aulas);
    CarregaAulas(c);
    VerificaSobreposicoes(c);
    m_pSolucao->Build();
    m_pSolucao->LimpaAlteracoes();
}

void TabHora::LeVersaoDados() {
    if (!m_pDatabase || m_nVersaoLida)
        return;
    try {
        m_nVersaoLida = VersaoDados(m_pDatabase);
    } catch (const CADOException& e) {
        // Unknown: every save then compares the rows themselves.
        CTrcLogger::Log(2, "TabHora::LeVersaoDados(): %s", qPrintable(e.GetErrorMessage()));
    }
}

namespace {

// A cell table's rows of term n, each with its rowid, into the table's recordset.
template <class Set> void AbreCelulas(Set& rs, int numEpoca) {
    rs.OpenSql(QStringLiteral("SELECT rowid, * FROM %1 WHERE NumEpoca = ?").arg(rs.GetDefaultSQL()),
               {numEpoca});
}

} // namespace

std::unique_ptr<TabHora::SCelulasEpoca> TabHora::LeCelulasEpoca(int numEpoca, std::function<void()> aviso) {
    LeVersaoDados();
    if (!m_pDatabase)
        return nullptr;
    try {
        auto celulas = std::make_unique<SCelulasEpoca>(m_pDatabase);
        celulas->aulas.SetAvisoLinha(std::move(aviso));
        {
            // The tables of one committed state, whatever another program commits meanwhile.
            const CADOLeitura leitura(m_pDatabase);
            AbreCelulas(celulas->aulas, numEpoca);
            AbreCelulas(celulas->proibicoesTurmas, numEpoca);
            AbreCelulas(celulas->apoios, numEpoca);
            AbreCelulas(celulas->proibicoesDocentes, numEpoca);
            AbreCelulas(celulas->proibicoesSalas, numEpoca);
            AbreCelulas(celulas->proibicoesDisciplinas, numEpoca);
        }
        CLinhasLidas::SLeitura& lidas = celulas->lidas;
        lidas.epoca = numEpoca;
        lidas.tabelas[CLinhasLidas::Aulas] =
            CLinhasLidas::LinhasDe(CLinhasLidas::Aulas, numEpoca, celulas->aulas);
        lidas.tabelas[CLinhasLidas::ProibicaoTurmas] =
            CLinhasLidas::LinhasDe(CLinhasLidas::ProibicaoTurmas, numEpoca, celulas->proibicoesTurmas);
        lidas.tabelas[CLinhasLidas::AulasApoio] =
            CLinhasLidas::LinhasDe(CLinhasLidas::AulasApoio, numEpoca, celulas->apoios);
        lidas.tabelas[CLinhasLidas::ProibicaoDocentes] =
            CLinhasLidas::LinhasDe(CLinhasLidas::ProibicaoDocentes, numEpoca, celulas->proibicoesDocentes);
        lidas.tabelas[CLinhasLidas::ProibicaoSalas] =
            CLinhasLidas::LinhasDe(CLinhasLidas::ProibicaoSalas, numEpoca, celulas->proibicoesSalas);
        lidas.tabelas[CLinhasLidas::ProibicaoDisciplinas] = CLinhasLidas::LinhasDe(
            CLinhasLidas::ProibicaoDisciplinas, numEpoca, celulas->proibicoesDisciplinas);
        return celulas;
    } catch (const CADOException& e) {
        // The build's own reads say why; the saves of this term then write what they are given.
        CTrcLogger::Log(2, "TabHora::LeCelulasEpoca(): %s", qPrintable(e.GetErrorMessage()));
        return nullptr;
    }
}

void TabHora::LeCelulas(CLinhasLidas::ETabela t) {
    try {
        m_pLidas->Le(m_pDatabase, t);
    } catch (const CADOException& e) {
        // Held as read before: another program's change read now shows as one at the next save.
        CTrcLogger::Log(2, "TabHora::LeCelulas(): %s", qPrintable(e.GetErrorMessage()));
    }
}

bool TabHora::CarregaAulasSolucao(CSolucaoHorario* solucao, int numEpoca) {
    if (!solucao)
        return false;
    solucao->RefreshTurmas();
    if (!CarregaAulasEm(solucao, numEpoca))
        return false;
    solucao->Build();
    return true;
}

bool TabHora::CarregaAulasSolucao(CSolucaoHorario* solucao, int numEpoca, SAulasIgnoradas& ignoradas) {
    ignoradas = SAulasIgnoradas();
    if (!solucao)
        return false;
    solucao->RefreshTurmas();
    bool lido = true;
    CarregaAulasEm(solucao, numEpoca, &ignoradas, &lido);
    if (!lido)
        return false;
    solucao->Build();
    return true;
}

TurmaHorario* TabHora::CriaTurmaHorario(CSolucaoHorario* solucao, Turma* turma, const TEpoca* epoca) {
    auto* horario = new TurmaHorario(solucao, turma, epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
    int codigo = 0;
    int ano = 0;
    GetCursoTurma(turma->GetSigla(), codigo, ano);
    horario->SetCurso(codigo, codigo >= 1 ? GetCurso(codigo) : nullptr, ano);
    solucao->AddTurma(horario);
    solucao->SetBuilt(false);
    return horario;
}

ProfessorHorario* TabHora::EncontraOuCriaProfessorHorario(CSolucaoHorario* solucao, Professor* professor,
                                                          const TEpoca* epoca) {
    if (ProfessorHorario* existente = solucao->FindProfessorHorario(professor->GetNumero()))
        return existente;
    auto* horario =
        new ProfessorHorario(solucao, professor, epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
    solucao->AddProfessor(horario);
    solucao->SetBuilt(false);
    return horario;
}

void TabHora::CarregaAtribuicoes(SConstrucao& c) {
    CProcuraConstrucao procura(c.sol, this);
    LeTabela<CHFaltaSet>(
        m_pDatabase, c.numEpoca(), QStringLiteral("Turma, Disciplina, TipoAula, NumDivisao"), c.Aviso(),
        [&](CHFaltaSet& rs) {
            c.Passo();
            const QString sigla = Texto(rs.m_Turma);
            TurmaHorario* turma = procura.Turma(sigla);
            if (!turma) {
                Turma* registo = GetTurma(sigla);
                if (!registo) {
                    c.relatorio->Reporta(sigla,
                                         QStringLiteral("Turma: ") + sigla +
                                             QStringLiteral(" inexistente. Tem disciplinas atribuidas."));
                    return;
                }
                turma = CriaTurmaHorario(c.sol, registo, c.epoca);
            }
            const QString siglaDisc = Texto(rs.m_Disciplina);
            const LessonType tipo = LessonType::FromSigla(Texto(rs.m_TipoAula));
            const QString rotulo = Rotulo(siglaDisc, tipo, rs.m_NumDivisao);
            Disciplina* disciplina = procura.Disciplina(siglaDisc);
            if (!disciplina) {
                c.relatorio->Reporta(rotulo + sigla, QStringLiteral("Disciplina: ") + rotulo +
                                                         QStringLiteral(" atribuida à turma ") + sigla +
                                                         QStringLiteral(" mas inexistente."));
                return;
            }
            const int codigo = tipo.GetCode();
            if (codigo < 1 || codigo > 8 || !disciplina->GetTipoSala(codigo)) {
                c.relatorio->Reporta(rotulo + sigla,
                                     QStringLiteral("Disciplina: ") + rotulo +
                                         QStringLiteral(" atribuida à turma ") + sigla +
                                         QStringLiteral(" mas com tipo de aula inexistente."));
                return;
            }
            // A division with a fraction would be read as another assignment's, and lessons or
            // hours beyond the week would overflow every count of the assignment.
            QString defeito = CRegrasCarga::DefeitoAtribuicao(Valor(rs, "NumDivisao"), Valor(rs, "NumAulas"),
                                                              Valor(rs, "HorasMax"), *c.epoca);
            if (!defeito.isEmpty())
                defeito.prepend(QStringLiteral("com "));
            const bool existe = procura.Disc(turma, siglaDisc, tipo, rs.m_NumDivisao) != nullptr;
            if (defeito.isEmpty() && existe)
                defeito = QStringLiteral("mais de uma vez");
            if (!defeito.isEmpty()) {
                const QString texto = QStringLiteral("Disciplina: %1 atribuida à turma %2 %3. Ignorada.")
                                          .arg(rotulo, sigla, defeito);
                // An assignment left out is keyed as its other problems are, so that the rows of
                // its durations, teachers, lessons and forbidden hours go with it without a box of
                // their own; a second row of one that stands is its own problem.
                c.relatorio->Reporta(existe ? texto : rotulo + sigla, texto);
                return;
            }
            auto* disc = new DiscAtrib(c.sol, disciplina, procura.Sala(Texto(rs.m_SalaPreferencial)), tipo,
                                       rs.m_NumDivisao, rs.m_NumAulas, rs.m_HorasMax, rs.m_AlunosDivisao,
                                       turma->GetNumDiscs(), c.dias(), c.horas(), turma, rs.m_Opcao > 0,
                                       Texto(rs.m_NomeTurno), 0);
            turma->AddDiscAtrib(disc);
        });
}

void TabHora::CarregaDuracoes(SConstrucao& c) {
    CProcuraConstrucao procura(c.sol, this);
    DiscAtrib* anterior = nullptr;
    int lidas = 0;
    // Fewer durations than lessons: padded with 0 and reported once.
    auto fecha = [&]() {
        if (!anterior)
            return;
        bool completada = false;
        for (; lidas < anterior->GetNumAulas(); ++lidas) {
            anterior->AddDuracao(0);
            completada = true;
        }
        if (completada) {
            const QString sigla = anterior->GetTurma() ? anterior->GetTurma()->GetNome() : QString();
            const QString chave =
                Rotulo(anterior->GetSiglaDisciplina(), anterior->GetTipoAula(), anterior->GetNumDivisao()) +
                sigla;
            c.relatorio->Reporta(
                chave, QStringLiteral("Disciplina: %1 da turma %2 tem as durações das aulas mal definidas.")
                           .arg(anterior->GetDescricao(), sigla));
        }
    };
    LeTabela<CHoraAulaSet>(
        m_pDatabase, c.numEpoca(), QStringLiteral("Turma, Disciplina, TipoAula, NumDivisao, NumAula"),
        c.Aviso(), [&](CHoraAulaSet& rs) {
            c.Passo();
            const QString sigla = Texto(rs.m_Turma);
            TurmaHorario* turma = procura.Turma(sigla);
            if (!turma) {
                c.relatorio->Reporta(sigla,
                                     QStringLiteral("Turma: ") + sigla +
                                         QStringLiteral(", com duração de aulas definidas, é inexistente."));
                return;
            }
            const LessonType tipo = LessonType::FromSigla(Texto(rs.m_TipoAula));
            const QString siglaDisc = Texto(rs.m_Disciplina);
            DiscAtrib* disc = procura.Disc(turma, siglaDisc, tipo, rs.m_NumDivisao);
            if (!disc) {
                const QString rotulo = Rotulo(siglaDisc, tipo, rs.m_NumDivisao);
                c.relatorio->Reporta(
                    rotulo + sigla,
                    QStringLiteral(
                        "Disciplina: %1 não está atribuida à turma %2, mas tem duração de aulas definidas.")
                        .arg(rotulo, sigla));
                return;
            }
            if (disc != anterior) {
                fecha();
                anterior = disc;
                lidas = 0;
            }
            // A lesson no day can hold is left out: the assignment then has too few durations.
            if (const QString defeito = CRegrasCarga::DefeitoDuracao(Valor(rs, "DuracaoAula"), *c.epoca);
                !defeito.isEmpty()) {
                const QString texto = QStringLiteral("Disciplina: %1 da turma %2 com %3. Ignorada.")
                                          .arg(disc->GetDescricao(), sigla, defeito);
                c.relatorio->Reporta(texto, texto);
                return;
            }
            disc->AddDuracao(static_cast<unsigned>(rs.m_DuracaoAula.Value()));
            ++lidas;
        });
    fecha();
}

void TabHora::CarregaAtribuicoesDocentes(SConstrucao& c) {
    CProcuraConstrucao procura(c.sol, this);
    LeTabela<CDocAtribsSet>(m_pDatabase, c.numEpoca(), QString(), c.Aviso(), [&](CDocAtribsSet& rs) {
        c.Passo();
        const QString sigla = Texto(rs.m_Turma);
        TurmaHorario* turma = procura.Turma(sigla);
        if (!turma) {
            c.relatorio->Reporta(sigla, QStringLiteral("Turma: ") + sigla +
                                            QStringLiteral(" inexistente. Tem professores atribuidos."));
            return;
        }
        const LessonType tipo = LessonType::FromSigla(Texto(rs.m_TipoAula));
        const QString siglaDisc = Texto(rs.m_Disciplina);
        const QString rotulo = Rotulo(siglaDisc, tipo, rs.m_Turno);
        DiscAtrib* disc = procura.Disc(turma, siglaDisc, tipo, rs.m_Turno);
        if (!disc) {
            c.relatorio->Reporta(
                rotulo + sigla,
                QStringLiteral("Disciplina %1 da turma %2 atribuida a docente(s), mas inexistente.")
                    .arg(rotulo, sigla));
            return;
        }
        const int numero = rs.m_NumDoc;
        ProfessorHorario* horario = procura.Professor(numero);
        if (!horario) {
            Professor* professor = GetProfessor(numero);
            if (!professor) {
                c.relatorio->Reporta(QString::number(numero),
                                     QStringLiteral("Docente atribuido à disciplina: ") + rotulo +
                                         QStringLiteral(" não existe."));
                return;
            }
            horario = EncontraOuCriaProfessorHorario(c.sol, professor, c.epoca);
        }
        disc->AddProfessor(horario);
        horario->AddDiscAtrib(disc, rs.m_Percentagem);
    });
}

void TabHora::CarregaAulas(SConstrucao& c) {
    CProcuraConstrucao procura(c.sol, this);
    CAulaSet* lidas = c.celulas ? &c.celulas->aulas : nullptr;
    LeTabelaCelulas(lidas, m_pDatabase, c.numEpoca(), c.Aviso(), [&](CAulaSet& rs) {
        c.Passo();
        const QString sigla = Texto(rs.m_Turma);
        TurmaHorario* turma = procura.Turma(sigla);
        if (!turma) {
            c.relatorio->Reporta(sigla, QStringLiteral("Turma: ") + sigla +
                                            QStringLiteral(" inexistente. Tem aulas atribuidas."));
            return;
        }
        const LessonType tipo = LessonType::FromSigla(Texto(rs.m_TipoAula));
        const QString siglaDisc = Texto(rs.m_Disciplina);
        DiscAtrib* disc = procura.Disc(turma, siglaDisc, tipo, rs.m_NumTurno);
        if (!disc) {
            const QString rotulo = Rotulo(siglaDisc, tipo, rs.m_NumTurno);
            c.relatorio->Reporta(rotulo + sigla, QStringLiteral("Disciplina: ") + rotulo +
                                                     QStringLiteral(" não está atribuida à turma: ") + sigla +
                                                     QStringLiteral(". Tem aulas atribuidas."));
            return;
        }
        const int dia = rs.m_Dia;
        const int hora = rs.m_Hora;
        // A lesson outside the term's grid cannot stand in any timetable: left out, reported once.
        if (!c.NaGrelha(dia, hora)) {
            const QString texto = QStringLiteral("Aula fora da grelha horária: %1, dia %2, hora %3.")
                                      .arg(sigla)
                                      .arg(dia)
                                      .arg(hora);
            c.relatorio->Reporta(texto, texto);
            return;
        }
        if (const char* defeito = DefeitoLinhaAula(rs, disc, dia, hora)) {
            ReportaLinhaAula(c.relatorio, defeito, sigla, Rotulo(siglaDisc, tipo, rs.m_NumTurno), dia, hora);
            return;
        }
        SalaHorario* sala = nullptr;
        const QString siglaSala = Texto(rs.m_Sala);
        if (!siglaSala.isEmpty()) {
            sala = procura.Sala(siglaSala);
            if (sala)
                sala->InsertAula(turma, disc, dia, hora);
            else
                c.relatorio->Reporta(siglaSala + sigla,
                                     QStringLiteral("Sala: ") + siglaSala +
                                         QStringLiteral(" inexistente atribuida a aula(s) da turma: ") +
                                         sigla + QStringLiteral(". Aula(s) inserida(s) sem sala."));
        }
        const bool fixa = rs.m_Fixa != 0;
        disc->InsertAula(turma, dia, hora, sala, fixa);
        turma->InsertAula(disc, dia, hora, sala, fixa);
    });
}

bool TabHora::CarregaAulasEm(CSolucaoHorario* solucao, int numEpoca, SAulasIgnoradas* ignoradas, bool* lido) {
    const TEpoca* epoca = solucao->GetEpoca();
    CRelatorioCarga* relatorio = RelatorioDaEpoca(numEpoca);
    bool resultado = true;
    // A row left out: counted, and its reason listed once.
    const auto ignora = [ignoradas](const QString& motivo) {
        if (!ignoradas)
            return;
        ++ignoradas->linhas;
        if (!ignoradas->motivos.contains(motivo))
            ignoradas->motivos << motivo;
    };
    const bool leu = LeTabela<CAulaSet>(m_pDatabase, numEpoca, QString(), [&](CAulaSet& rs) {
        const QString sigla = Texto(rs.m_Turma);
        TurmaHorario* turma = solucao->FindTurmaHorario(sigla);
        if (!turma) {
            relatorio->Reporta(sigla, QStringLiteral("Turma: "), sigla,
                               QStringLiteral(" inexistente. Tem aulas atribuidas."));
            ignora(QStringLiteral("Turma: %1 inexistente. Tem aulas atribuidas.").arg(sigla));
            resultado = false;
            return;
        }
        const LessonType tipo = LessonType::FromSigla(Texto(rs.m_TipoAula));
        const QString siglaDisc = Texto(rs.m_Disciplina);
        DiscAtrib* disc = turma->FindDiscNum(siglaDisc, tipo, rs.m_NumTurno);
        if (!disc) {
            const QString rotulo = Rotulo(siglaDisc, tipo, rs.m_NumTurno);
            relatorio->Reporta(rotulo + sigla, QStringLiteral("Disciplina: "), rotulo,
                               QStringLiteral(" não está atribuida à turma: ") + sigla +
                                   QStringLiteral(". Tem aulas atribuidas."));
            ignora(QStringLiteral("Disciplina: %1 não está atribuida à turma: %2. Tem aulas atribuidas.")
                       .arg(rotulo, sigla));
            resultado = false;
            return;
        }
        const int dia = rs.m_Dia;
        const int hora = rs.m_Hora;
        if (!epoca || dia < 1 || dia > epoca->GetNumero_Dias() || hora < 1 ||
            hora > epoca->GetNumero_Horas()) {
            const QString texto = QStringLiteral("Aula fora da grelha horária: %1, dia %2, hora %3.")
                                      .arg(sigla)
                                      .arg(dia)
                                      .arg(hora);
            relatorio->Reporta(texto, texto);
            ignora(texto);
            resultado = false;
            return;
        }
        if (const char* defeito = DefeitoLinhaAula(rs, disc, dia, hora)) {
            ignora(ReportaLinhaAula(relatorio, defeito, sigla, Rotulo(siglaDisc, tipo, rs.m_NumTurno), dia,
                                    hora));
            return;
        }
        SalaHorario* sala = nullptr;
        const QString siglaSala = Texto(rs.m_Sala);
        if (!siglaSala.isEmpty()) {
            sala = solucao->FindSalaHorario(siglaSala);
            if (sala)
                sala->InsertAula(turma, disc, dia, hora);
            else
                relatorio->Reporta(siglaSala + sigla, QStringLiteral("Sala: "), siglaSala,
                                   QStringLiteral(" inexistente atribuida a uma aula da turma: ") + sigla +
                                       QStringLiteral(". Aula inserida sem sala."));
        }
        disc->InsertAula(turma, dia, hora, sala, false);
        turma->InsertAula(disc, dia, hora, sala, rs.m_Fixa != 0);
    });
    if (lido)
        *lido = leu;
    return resultado;
}

namespace {

// Two lessons of one class may share a cell when they are taught apart: assignments of one subject
// group, or two different divisions of the class. A lesson of the whole class (division 0) or
// two lessons of one division in one cell are a clash.
bool PartilhamCelula(const DiscAtrib* a, const DiscAtrib* b) {
    if (a->GetGrupo() && a->GetGrupo() == b->GetGrupo())
        return true;
    return a->GetNumDivisao() > 0 && b->GetNumDivisao() > 0 && a->GetNumDivisao() != b->GetNumDivisao();
}

// A teacher gives two lessons in one cell only as one assignment or one subject group.
bool DocentePartilhaCelula(const DiscAtrib* a, const DiscAtrib* b) {
    return a == b || (a->GetGrupo() && a->GetGrupo() == b->GetGrupo());
}

// Reports every cell of the timetable holding two lessons that may not share it:
// "Aulas sobrepostas: 7A, MAT e POR, dia 2, hora 3."
template <class Partilham>
void ReportaSobreposicoes(CRelatorioCarga* relatorio, const TemHorario* horario, int dias, int horas,
                          Partilham&& partilham) {
    for (int dia = 1; dia <= dias; ++dia) {
        for (int hora = 1; hora <= horas; ++hora) {
            const AulaList* aulas = horario->GetAulas(dia, hora);
            if (!aulas || aulas->size() < 2)
                continue;
            bool conflito = false;
            QStringList rotulos;
            for (size_t i = 0; i < aulas->size(); ++i) {
                const DiscAtrib* a = (*aulas)[i]->GetDiscAtrib();
                if (a)
                    rotulos << a->GetDescricao();
                for (size_t j = 0; a && j < i; ++j) {
                    const DiscAtrib* b = (*aulas)[j]->GetDiscAtrib();
                    conflito = conflito || (b && !partilham(a, b));
                }
            }
            if (!conflito)
                continue;
            rotulos.sort();
            const QString texto = QStringLiteral("Aulas sobrepostas: %1, %2, dia %3, hora %4.")
                                      .arg(horario->GetNome(), rotulos.join(QStringLiteral(" e ")))
                                      .arg(dia)
                                      .arg(hora);
            relatorio->Reporta(texto, texto);
        }
    }
}

} // namespace

void TabHora::VerificaSobreposicoes(SConstrucao& c) {
    for (const TurmaHorario* turma : c.sol->GetTurmas()) {
        c.Passo();
        if (turma)
            ReportaSobreposicoes(c.relatorio, turma, c.dias(), c.horas(), PartilhamCelula);
    }
}

void TabHora::VerificaProfessores(CSolucaoHorario* solucao, int numEpoca) {
    const TEpoca* epoca = solucao ? solucao->GetEpoca() : nullptr;
    if (!epoca)
        return;
    CRelatorioCarga* relatorio = RelatorioDaEpoca(numEpoca);
    for (const ProfessorHorario* professor : solucao->GetProfessores())
        if (professor)
            ReportaSobreposicoes(relatorio, professor, epoca->GetNumero_Dias(), epoca->GetNumero_Horas(),
                                 DocentePartilhaCelula);
}

void TabHora::VerificaGrupos(int numEpoca) {
    if (!m_pSolucao || !m_pEpoca)
        return;
    SConstrucao c{m_pSolucao, m_pEpoca, RelatorioDaEpoca(numEpoca)};
    CFiltroActivo filtro(c.relatorio);
    CarregaGruposDisciplinas(c);
}

void TabHora::VerificaEspacamentos(int numEpoca) {
    if (!m_pSolucao || !m_pEpoca)
        return;
    SConstrucao c{m_pSolucao, m_pEpoca, RelatorioDaEpoca(numEpoca)};
    CFiltroActivo filtro(c.relatorio);
    CarregaEspacamentos(c);
}

// Rules and annotations --------------------------------------------------------------------------

namespace {

// A mark row outside the term's grid would break the timetable it names: left out, reported.
bool MarcaNaGrelha(const TEpoca* epoca, const QString& dono, int dia, int hora) {
    if (epoca && dia >= 1 && dia <= epoca->GetNumero_Dias() && hora >= 1 && hora <= epoca->GetNumero_Horas())
        return true;
    ShowErrorBox(
        QStringLiteral("Marcação fora da grelha horária: %1, dia %2, hora %3.").arg(dono).arg(dia).arg(hora));
    return false;
}

// One timetable's rows of a table in the term (filtro binds the term, then the timetable's key).
template <class Set, class F>
void LeLinhas(CADODatabase* db, const QString& filtro, const QVariantList& valores, F&& porLinha) {
    try {
        Set rs(db);
        rs.SetFilter(filtro, valores);
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext())
            porLinha(rs);
    } catch (const CADOException& e) {
        MostraErroLeitura(e);
    }
}

// One class's rows of a table in the term.
template <class Set, class F>
void LeLinhasTurma(CADODatabase* db, int numEpoca, const QString& turma, F&& porLinha) {
    LeLinhas<Set>(db, QStringLiteral("NumEpoca = ? AND Turma = ?"), {numEpoca, turma},
                  std::forward<F>(porLinha));
}

// A forbidden (type 0) or preferred hour of a class or an assignment.
void AplicaMarca(TemHorario* horario, const TEpoca* epoca, const QString& dono, int dia, int hora, int tipo) {
    if (MarcaNaGrelha(epoca, dono, dia, hora))
        horario->AplicaMarca(dia, hora, tipo);
}

void AplicaLinhaProibicaoTurma(CProibTurmaSet& rs, TurmaHorario* turma, const TEpoca* epoca) {
    AplicaMarca(turma, epoca, turma->GetNome(), rs.m_Dia, rs.m_Hora, rs.m_TipoHora);
}

void AplicaLinhaLegendaTurma(CTurmaEpSet& rs, TurmaHorario* turma, int dias, int horas) {
    turma->RepoeLegenda(rs.m_Px, rs.m_Py, rs.m_Impressao != 0, dias, horas);
}

// A class's director, secretaries (teachers without a timetable leave the role as it is), meeting
// room and order.
void AplicaLinhaDirectorTurma(CDirectorTurmaSet& rs, TurmaHorario* turma, const CSolucaoHorario* solucao,
                              const std::function<ProfessorHorario*(int)>& procura) {
    auto professor = [&](int numero, ProfessorHorario* actual) {
        ProfessorHorario* p = numero > 0 && procura ? procura(numero) : nullptr;
        return p ? p : actual;
    };
    ProfessorHorario* director = professor(rs.m_NumDoc, turma->GetDirector());
    ProfessorHorario* sec1 = professor(rs.m_1Sec, turma->GetSecretario1());
    ProfessorHorario* sec2 = professor(rs.m_2Sec, turma->GetSecretario2());
    SalaHorario* sala = turma->GetSalaReuniao();
    const QString siglaSala = Texto(rs.m_Sala);
    if (!siglaSala.isEmpty() && solucao) {
        if (SalaHorario* s = solucao->FindSalaHorario(siglaSala))
            sala = s;
    }
    int ordem = turma->GetOrdem();
    if (rs.m_Ordem >= 1 && rs.m_Ordem <= 99)
        ordem = rs.m_Ordem;
    turma->SetDirector(director, sec1, sec2, sala, ordem);
}

} // namespace

void TabHora::CarregaLinhasProfessores(SConstrucao& c, CLinhasProfessor& linhas) {
    linhas.Le(m_pDatabase, c.numEpoca(), 0, c.celulas ? &c.celulas->proibicoesDocentes : nullptr,
              c.celulas ? &c.celulas->apoios : nullptr);
    CProcuraConstrucao procura(c.sol, this);
    for (int numero : linhas.GetNumeros()) {
        Professor* professor = GetProfessor(numero);
        if (!professor)
            linhas.RelataInexistente(numero, MostraRelato);
        else if (linhas.TemServico(numero, c.epoca) && !procura.Professor(numero))
            EncontraOuCriaProfessorHorario(c.sol, professor, c.epoca);
    }
}

void TabHora::AplicaLinhasProfessores(SConstrucao& c, const CLinhasProfessor& linhas) {
    for (ProfessorHorario* horario : c.sol->GetProfessores())
        if (horario && horario->GetProfessor())
            linhas.Aplica(horario, c.epoca, {}, MostraRelato);
}

void TabHora::CarregaProibicoesTurmas(SConstrucao& c) {
    CProibTurmaSet* lidas = c.celulas ? &c.celulas->proibicoesTurmas : nullptr;
    LeTabelaCelulas(lidas, m_pDatabase, c.numEpoca(), {}, [&](CProibTurmaSet& rs) {
        const QString sigla = Texto(rs.m_Turma);
        TurmaHorario* turma = c.sol->FindTurmaHorario(sigla);
        if (!turma) {
            if (!GetTurma(sigla))
                ShowErrorBox(QStringLiteral("Turma: "), sigla,
                             QStringLiteral(" inexistente. Tem horas proibidas colocadas."));
            return;
        }
        AplicaLinhaProibicaoTurma(rs, turma, c.epoca);
    });
}

void TabHora::CarregaProibicoesSalas(SConstrucao& c) {
    CProibSalaSet* lidas = c.celulas ? &c.celulas->proibicoesSalas : nullptr;
    LeTabelaCelulas(lidas, m_pDatabase, c.numEpoca(), {}, [&](CProibSalaSet& rs) {
        const QString sigla = Texto(rs.m_Sala);
        SalaHorario* sala = c.sol->FindSalaHorario(sigla);
        if (!sala) {
            if (!GetSala(sigla))
                ShowErrorBox(QStringLiteral("Sala: "), sigla,
                             QStringLiteral(" inexistente. Tem horas proibidas."));
            return;
        }
        if (!MarcaNaGrelha(c.epoca, sigla, rs.m_Dia, rs.m_Hora))
            return;
        sala->RepoeMarca(rs.m_Dia, rs.m_Hora, rs.m_TipoHora, Texto(rs.m_OcupacaoTexto));
    });
}

void TabHora::CarregaProibicoesDisciplinas(SConstrucao& c) {
    CProibDiscSet* lidas = c.celulas ? &c.celulas->proibicoesDisciplinas : nullptr;
    LeTabelaCelulas(lidas, m_pDatabase, c.numEpoca(), {}, [&](CProibDiscSet& rs) {
        const QString sigla = Texto(rs.m_Turma);
        const QString siglaDisc = Texto(rs.m_Disciplina);
        TurmaHorario* turma = c.sol->FindTurmaHorario(sigla);
        if (!turma) {
            ShowErrorBox(
                QStringLiteral("Turma: %1, inexistente. Tem disciplina atribuida: %2 com horas proibidas.")
                    .arg(sigla, siglaDisc),
                QString(), QString());
            return;
        }
        const LessonType tipo = LessonType::FromSigla(Texto(rs.m_TipoAula));
        DiscAtrib* disc = turma->FindDiscNum(siglaDisc, tipo, rs.m_NumDivisao);
        if (!disc) {
            // An assignment the build has already reported and left out has no box here either.
            if (!c.relatorio->Contem(Rotulo(siglaDisc, tipo, rs.m_NumDivisao) + sigla))
                ShowErrorBox(QStringLiteral("Disciplina atribuida: "), siglaDisc,
                             QStringLiteral(" inexistente. Tem horas proibidas."));
            return;
        }
        AplicaMarca(disc, c.epoca, disc->GetDescricao() + QLatin1Char(' ') + sigla, rs.m_Dia, rs.m_Hora,
                    rs.m_TipoHora);
    });
}

void TabHora::CarregaLegendasTurmas(SConstrucao& c) {
    LeTabela<CTurmaEpSet>(m_pDatabase, c.numEpoca(), QString(), [&](CTurmaEpSet& rs) {
        const QString sigla = Texto(rs.m_Turma);
        TurmaHorario* turma = c.sol->FindTurmaHorario(sigla);
        if (!turma) {
            if (!GetTurma(sigla))
                ShowErrorBox(QStringLiteral("Turma: "), sigla,
                             QStringLiteral(" inexistente. Tem legenda definida."));
            return;
        }
        AplicaLinhaLegendaTurma(rs, turma, c.dias(), c.horas());
    });
}

void TabHora::CarregaLegendasDisciplinas(SConstrucao& c) {
    LeTabela<CDiscEpSet>(m_pDatabase, c.numEpoca(), QString(), [&](CDiscEpSet& rs) {
        const QString sigla = Texto(rs.m_Turma);
        const QString siglaDisc = Texto(rs.m_Disciplina);
        TurmaHorario* turma = c.sol->FindTurmaHorario(sigla);
        if (!turma) {
            ShowErrorBox(QStringLiteral("Turma: "), sigla,
                         QStringLiteral(" inexistente. Tem legenda de disciplinas atribuidas."));
            return;
        }
        if (!GetDisciplina(siglaDisc)) {
            ShowErrorBox(QStringLiteral("Disciplina: "), siglaDisc,
                         QStringLiteral(" inexistente. Tem legenda definida."));
            return;
        }
        DiscAtrib* disc =
            turma->FindDiscNum(siglaDisc, LessonType::FromSigla(Texto(rs.m_TipoAula)), rs.m_NumDivisao);
        if (!disc)
            return;
        disc->RepoeLegenda(rs.m_Px, rs.m_Py, rs.m_Impressao != 0, c.dias(), c.horas());
    });
}

void TabHora::CarregaLegendasSalas(SConstrucao& c) {
    LeTabela<CLegSalaSet>(m_pDatabase, c.numEpoca(), QString(), [&](CLegSalaSet& rs) {
        const QString sigla = Texto(rs.m_Sala);
        SalaHorario* sala = c.sol->FindSalaHorario(sigla);
        if (!sala) {
            if (!GetSala(sigla))
                ShowErrorBox(QStringLiteral("Sala: "), sigla,
                             QStringLiteral(" inexistente. Tem legenda definida."));
            return;
        }
        sala->RepoeLegenda(rs.m_Px, rs.m_Py, rs.m_Impressao != 0, c.dias(), c.horas());
    });
}

void TabHora::CarregaGruposDisciplinas(SConstrucao& c) {
    struct SLinha {
        QString grupo, turma, disciplina, tipoAula;
        int divisao, mesmaSala;
    };
    std::vector<SLinha> linhas;
    LeTabela<CGrupoDiscSet>(m_pDatabase, c.numEpoca(), QStringLiteral("NomeGrupo"), [&](CGrupoDiscSet& rs) {
        linhas.push_back({Texto(rs.m_NomeGrupo), Texto(rs.m_Turma), Texto(rs.m_Disciplina),
                          Texto(rs.m_TipoAula), rs.m_NumDivisao, rs.m_MesmaSala});
    });
    // The rows of one group are consecutive: a group ends where the name changes.
    for (size_t inicio = 0; inicio < linhas.size();) {
        const QString nome = linhas[inicio].grupo;
        size_t fim = inicio;
        while (fim < linhas.size() && linhas[fim].grupo == nome)
            ++fim;
        // A check run again on a built solution adds to the group it already has.
        GrupoDisc* existente = c.sol->FindGrupoDisc(nome);
        auto grupo =
            std::make_unique<GrupoDisc>(std::vector<DiscAtrib*>(), nome, linhas[inicio].mesmaSala == 1);
        bool valido = true;
        for (size_t i = inicio; i < fim; ++i) {
            const SLinha& l = linhas[i];
            TurmaHorario* turma = c.sol->FindTurmaHorario(l.turma);
            if (!turma) {
                ShowErrorBox(QStringLiteral("Grupo: ") + nome + QStringLiteral(" com disciplinas de turma "),
                             l.turma, QStringLiteral(" inexistente."));
                valido = false;
                continue;
            }
            const LessonType tipo = LessonType::FromSigla(l.tipoAula);
            DiscAtrib* disc = turma->FindDiscNum(l.disciplina, tipo, l.divisao);
            if (!disc) {
                ShowErrorBox(
                    QStringLiteral("Grupo: %1 com disciplina %2 da turma %3 atribuida mas inexistente.")
                        .arg(nome, Rotulo(l.disciplina, tipo, l.divisao), l.turma),
                    QString(), QString());
                valido = false;
                continue;
            }
            if (existente && disc->GetGrupo() == existente)
                continue;
            // A check run again keeps what the timetable edits changed and no save has written:
            // an assignment taken out of its group stays out until its class is saved or put back.
            if (c.sol == m_pSolucao && GrupoGuardadoDe(disc))
                continue;
            if (disc->GetGrupo()) {
                ShowErrorBox(
                    QStringLiteral("Grupo %1: A disciplina %2 da turma %3 está atribuida ao grupo %4.")
                        .arg(nome, disc->GetDescricao(), l.turma, disc->GetGrupo()->GetNome()),
                    QString(), QString());
                continue;
            }
            (existente ? existente : grupo.get())->AddDiscAtrib(disc);
        }
        if (!existente && valido && grupo->GetNumMembros() > 0)
            c.sol->AddGrupoDisc(grupo.release());
        inicio = fim;
    }
}

void TabHora::CarregaEspacamentos(SConstrucao& c) {
    struct SRegra {
        int numero = 0, dias = 0, horas = 0, almoco = 0, soTurma = 0, mesmaDisciplina = 0;
    };
    bool aberta = false;
    SRegra regra;
    std::vector<DiscAtrib*> lista;
    // A check run again on a built solution leaves the rules it already has.
    auto tem = [&](int numero) {
        for (const EspacoDiscEx* e : c.sol->GetEspacosDiscEx())
            if (e && e->GetNumero() == numero)
                return true;
        return false;
    };
    auto fecha = [&]() {
        if (aberta && !lista.empty() && !tem(regra.numero))
            c.sol->AddEspacoDiscEx(new EspacoDiscEx(lista, regra.dias, regra.horas, regra.numero,
                                                    regra.almoco != 0, regra.soTurma != 0,
                                                    regra.mesmaDisciplina != 0));
        lista.clear();
    };
    LeTabela<CEspacoDiscExSet>(
        m_pDatabase, c.numEpoca(), QStringLiteral("NumEspaco"), [&](CEspacoDiscExSet& rs) {
            if (!aberta || rs.m_NumEspaco != regra.numero) {
                fecha();
                aberta = true;
                regra = {rs.m_NumEspaco, rs.m_EspacoDias, rs.m_EspacoHoras,
                         rs.m_Almoco,    rs.m_SoTurma,    rs.m_MesmaDisciplina};
            }
            const QString sigla = Texto(rs.m_Turma);
            TurmaHorario* turma = c.sol->FindTurmaHorario(sigla);
            if (!turma) {
                ShowErrorBox(
                    QStringLiteral("Turma inexistente: '%1' em espaçamento de disciplinas.").arg(sigla),
                    QString(), QString());
                return;
            }
            const LessonType tipo = LessonType::FromSigla(Texto(rs.m_TipoAula));
            const QString siglaDisc = Texto(rs.m_Disciplina);
            DiscAtrib* disc = turma->FindDiscNum(siglaDisc, tipo, rs.m_Turno);
            if (!disc) {
                ShowErrorBox(EspacoDiscEx::TextoDisciplinaInexistente(siglaDisc, tipo, rs.m_Turno.Value()),
                             QString(), QString());
                return;
            }
            const char* diferenca = nullptr;
            if (rs.m_EspacoDias != regra.dias)
                diferenca = "Espaçamento de dias diferente na disciplina '%1' da turma '%2'.";
            else if (rs.m_EspacoHoras != regra.horas)
                diferenca = "Espaçamento de horas diferente na disciplina '%1' da turma '%2'.";
            else if (rs.m_Almoco != regra.almoco)
                diferenca = "Espaçamento do intervalo de almoço diferente na disciplina '%1' da turma '%2'.";
            else if (rs.m_SoTurma != regra.soTurma)
                diferenca = "Espaçamento apenas na turma diferente na disciplina '%1' da turma '%2'.";
            if (diferenca) {
                ShowErrorBox(QString::fromUtf8(diferenca).arg(disc->GetDescricao(), sigla), QString(),
                             QString());
                return;
            }
            lista.push_back(disc);
        });
    fecha();
}

void TabHora::CarregaParametros(SConstrucao& c) {
    // Without a row of its own the term keeps the parameters of the term built before.
    if (m_pDatabase)
        m_Parametros.LoadEpoca(m_pDatabase, c.numEpoca());
}

void TabHora::CarregaDirectoresTurma(SConstrucao& c) {
    LeTabela<CDirectorTurmaSet>(m_pDatabase, c.numEpoca(), QString(), [&](CDirectorTurmaSet& rs) {
        if (TurmaHorario* turma = c.sol->FindTurmaHorario(Texto(rs.m_Turma)))
            AplicaLinhaDirectorTurma(rs, turma, c.sol,
                                     [&](int numero) { return c.sol->FindProfessorHorario(numero); });
    });
}

void TabHora::CarregaLinhasTurma(TurmaHorario* turma,
                                 const std::function<ProfessorHorario*(int)>& professor) {
    const TEpoca* epoca = m_pEpoca;
    if (!turma || !epoca || !m_pDatabase)
        return;
    const QString sigla = turma->GetNome();
    LeLinhasTurma<CDirectorTurmaSet>(m_pDatabase, epoca->GetNumEpoca(), sigla, [&](CDirectorTurmaSet& rs) {
        AplicaLinhaDirectorTurma(rs, turma, m_pSolucao, professor);
    });
    LeLinhasTurma<CTurmaEpSet>(m_pDatabase, epoca->GetNumEpoca(), sigla, [&](CTurmaEpSet& rs) {
        AplicaLinhaLegendaTurma(rs, turma, epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
    });
    LeLinhasTurma<CProibTurmaSet>(m_pDatabase, epoca->GetNumEpoca(), sigla,
                                  [&](CProibTurmaSet& rs) { AplicaLinhaProibicaoTurma(rs, turma, epoca); });
}

void TabHora::CarregaLinhasDisciplina(DiscAtrib* disc) {
    const TEpoca* epoca = m_pEpoca;
    const TurmaHorario* turma = disc ? disc->GetTurma() : nullptr;
    if (!turma || !epoca || !m_pDatabase)
        return;
    const QString filtro =
        QStringLiteral("NumEpoca = ? AND Turma = ? AND Disciplina = ? AND TipoAula = ? AND NumDivisao = ?");
    const QVariantList chave{epoca->GetNumEpoca(), turma->GetNome(), disc->GetSiglaDisciplina(),
                             disc->GetTipoAula().GetSigla(), disc->GetNumDivisao()};
    const QString dono = disc->GetDescricao() + QLatin1Char(' ') + turma->GetNome();
    LeLinhas<CProibDiscSet>(m_pDatabase, filtro, chave, [&](CProibDiscSet& rs) {
        AplicaMarca(disc, epoca, dono, rs.m_Dia, rs.m_Hora, rs.m_TipoHora);
    });
    LeLinhas<CDiscEpSet>(m_pDatabase, filtro, chave, [&](CDiscEpSet& rs) {
        disc->RepoeLegenda(rs.m_Px, rs.m_Py, rs.m_Impressao != 0, epoca->GetNumero_Dias(),
                           epoca->GetNumero_Horas());
    });
    disc->GetGrelha()->ClearAlterado();
    disc->ClearGravar();
}

void TabHora::CarregaLinhasSala(SalaHorario* sala) {
    const TEpoca* epoca = m_pEpoca;
    if (!sala || !epoca || !m_pDatabase)
        return;
    CSolucaoHorario::PreparaHorario(sala, epoca, false);
    const QVariantList chave{epoca->GetNumEpoca(), sala->GetNome()};
    LeLinhas<CProibSalaSet>(
        m_pDatabase, QStringLiteral("NumEpoca = ? AND Sala = ?"), chave, [&](CProibSalaSet& rs) {
            if (MarcaNaGrelha(epoca, sala->GetNome(), rs.m_Dia, rs.m_Hora))
                sala->RepoeMarca(rs.m_Dia, rs.m_Hora, rs.m_TipoHora, Texto(rs.m_OcupacaoTexto));
        });
    LeLinhas<CLegSalaSet>(m_pDatabase, QStringLiteral("NumEpoca = ? AND Sala = ?"), chave,
                          [&](CLegSalaSet& rs) {
                              sala->RepoeLegenda(rs.m_Px, rs.m_Py, rs.m_Impressao != 0,
                                                 epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
                          });
    sala->GetGrelha()->ClearAlterado();
    sala->ClearGravar();
}

void TabHora::VerificaPlanoCursos(SConstrucao& c) {
    LeTabela<CPlanoCursoSet>(
        m_pDatabase, c.numEpoca(), QStringLiteral("CodigoCurso"), [&](CPlanoCursoSet& rs) {
            const QString sigla = Texto(rs.m_SiglaTurma);
            if (GetTurma(sigla) && !GetCurso(rs.m_CodigoCurso))
                ShowErrorBox(QStringLiteral("Turma '%1' está atribuida a um curso inexistente!").arg(sigla),
                             QString(), QString());
        });
}
