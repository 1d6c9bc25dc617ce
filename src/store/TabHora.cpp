/*
 * Holds one open school: the database connection, the reference records read from it, the current
 * term and the solution built on it. The constructor opens the database, loads a term with its
 * records through CarregaEpoca and builds the solution; AbreEpoca and MudaEpoca later move to
 * another term, and the lookups search the loaded lists. The records point at one another by raw
 * pointers, so lists are loaded after those they look into and emptied before them, once the
 * solution is gone and a running export has ended.
 */
#include "store/TabHora.h"

#include <algorithm>

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DbUtil.h"
#include "db/tables/CategSet.h"
#include "db/tables/CoresSet.h"
#include "db/tables/CursoSet.h"
#include "db/tables/DefinicoesSet.h"
#include "db/tables/DiasSet.h"
#include "db/tables/DiscSet.h"
#include "db/tables/DocenteSet.h"
#include "db/tables/EpocaSet.h"
#include "db/tables/GrupoDocSet.h"
#include "db/tables/HoraSet.h"
#include "db/tables/HorasExtraSet.h"
#include "db/tables/PlanoCursoSet.h"
#include "db/tables/SalaSet.h"
#include "db/tables/TipoSalaSet.h"
#include "db/tables/TurmaSet.h"
#include "model/Categ.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/RelatorioCarga.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "model/solucao/LinhasProfessor.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "platform/OrvoSettings.h"
#include "platform/PosseEscrita.h"
#include "platform/TrcLogger.h"
#include "platform/UserException.h"
#include "store/EscritoresExportacao.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The version number that the Definicoes table must hold. ErroVersao looks for exactly this
// number, so a database with a higher one is turned down as well as one with a lower one.
constexpr int VersaoBD = 18;

// The solution's timetables in its order, then those open windows hold out of it.
template <class Horario>
std::vector<Horario*> SolucaoEFora(std::vector<Horario*> solucao, const std::vector<Horario*>& fora) {
    // The parameter is a copy, so appending to it leaves the solution's own list as it was.
    solucao.insert(solucao.end(), fora.begin(), fora.end());
    return solucao;
}

// Walks every row of an opened table recordset.
template <class Set, class F> void PercorreLinhas(Set& rs, F&& porLinha) {
    // The set is opened here, so its filter and sort must be in place before the call. The
    // callback gets no argument: it reads the fields of the current row from the set it was made
    // with.
    rs.Open();
    for (; !rs.IsEof(); rs.MoveNext())
        porLinha();
}

// A word of a shell command as it must be typed: bare (when `nua` and it holds only characters
// the shell takes as they are), in double quotes, or in single quotes when it holds a character
// that double quotes would not keep.
QString PalavraComandoTabHora(const QString& texto, bool nua) {
    const auto simples = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral("_./+,:@%=-").contains(c);
    };
    // An empty text cannot be bare, since the shell would drop it as an argument; it goes on and
    // comes out as a pair of double quotes. Spaces and accented letters are not among the bare
    // characters either, so they bring quotes too.
    if (nua && !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), simples))
        return texto;
    if (std::none_of(texto.begin(), texto.end(),
                     [](QChar c) { return QStringLiteral("$`\\\"!").contains(c); }))
        return QLatin1Char('"') + texto + QLatin1Char('"');
    // Inside single quotes the shell treats nothing as special except the closing quote, so each
    // one in the text ends the quoting, adds an escaped quote and starts it again: a$b'c becomes
    // 'a$b'\''c'.
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

} // namespace

namespace {

// The current-term helpers of the database layer, answered from a store's open term.
class CFonteEpocaTabHora : public CCurrentEpocaSource {
public:
    // The source registered before is remembered ahead of taking its place, so that a store opened
    // on top of another can hand the place back when it closes.
    explicit CFonteEpocaTabHora(const TabHora* tab) : m_pTab(tab), m_pAnterior(Registered()) {
        Register(this);
    }
    ~CFonteEpocaTabHora() override {
        // The earlier source is put back only while this one still holds the place; a source
        // registered later stays.
        if (Registered() == this)
            Register(m_pAnterior);
    }
    // The registry holds this object's address, so a copy would not be the registered source and
    // copying is ruled out.
    CFonteEpocaTabHora(const CFonteEpocaTabHora&) = delete;
    CFonteEpocaTabHora& operator=(const CFonteEpocaTabHora&) = delete;
    TEpoca* GetCurrentEpoca() const override { return m_pTab->GetEpoca(); }
    // With no open term the night credits are 0 and the first night hour is -1.
    double GetCreditosNoite() const override {
        const TEpoca* epoca = m_pTab->GetEpoca();
        return epoca ? epoca->GetCreditos_Noite() : 0.0;
    }
    int GetInicioNoite() const override {
        const TEpoca* epoca = m_pTab->GetEpoca();
        return epoca ? epoca->GetPrimeiraHoraNoite() : -1;
    }

private:
    const TabHora* m_pTab;
    CCurrentEpocaSource* m_pAnterior;
};

} // namespace

TabHora::TabHora() = default;

TabHora::TabHora(const QString& linhaComando, const QString& pastaDados, bool multiUtilizador) {
    AbreBaseDados(linhaComando, pastaDados, multiUtilizador);
    // Before anything is read: a commit of another program from here on shows in it.
    LeVersaoDados();
    try {
        // The -1 asks CarregaEpoca for the start term written in Definicoes, and the number it
        // answers is the one the model is built for.
        ConstroiModelo(CarregaEpoca(-1));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what was loaded
        // is released here in its proper order before the exception goes on.
        LibertaTudo();
        throw;
    }
    // Registered once the load has succeeded, so a construction that fails does not displace the
    // source that was there.
    m_FonteEpoca = std::make_unique<CFonteEpocaTabHora>(this);
    // Kept so that the destructor writes a new start term only when the store closes on a
    // different one.
    if (m_pEpoca)
        m_nEpocaInicioGravada = m_pEpoca->GetNumEpoca();
}

TabHora::~TabHora() {
    // The order matters. The export must stop reading and the term source must be unregistered
    // while the term still exists, and the start term must be written before LibertaTudo closes
    // the database. It is written only to a database that this store owns and that is not
    // read-only.
    StopExportThread();
    m_FonteEpoca.reset();
    if (m_DatabasePropria && m_pEpoca && !m_DatabasePropria->IsReadOnly() &&
        m_pEpoca->GetNumEpoca() != m_nEpocaInicioGravada)
        GravaEpocaInicio();
    LibertaTudo();
}

// Blocks until the export has ended and then drops its object; without an export it returns at
// once. A finished export keeps its object until this call, which is why IsExportacaoEmCurso also
// asks IsFim.
void TabHora::StopExportThread() {
    if (!m_pExportThread)
        return;
    m_pExportThread->WaitFim();
    m_pExportThread.reset();
}

bool TabHora::IsExportacaoEmCurso() const {
    return m_pExportThread && !m_pExportThread->IsFim();
}

void TabHora::SetOptimizacaoActiva(const void* execucao, bool activa) {
    std::lock_guard lock(m_OptimizacaoLock);
    // A run that becomes active replaces the one before, but clearing works only for the run that
    // holds the place: one that ends late cannot remove the mark of another that started after it.
    if (activa)
        m_pOptimizacaoActiva = execucao;
    else if (m_pOptimizacaoActiva == execucao)
        m_pOptimizacaoActiva = nullptr;
}

// A run passes its own address as excepto to ask about the others; null counts all of them. Both
// the active mark and the list of runs in progress are looked at, under the one lock that guards
// them.
bool TabHora::IsOptimizacaoActiva(const void* excepto) const {
    std::lock_guard lock(m_OptimizacaoLock);
    if (m_pOptimizacaoActiva && m_pOptimizacaoActiva != excepto)
        return true;
    return std::any_of(m_OptimizacoesEmCurso.begin(), m_OptimizacoesEmCurso.end(),
                       [excepto](const void* e) { return e != excepto; });
}

bool TabHora::IsSolucaoDe(const void* execucao) const {
    std::lock_guard lock(m_OptimizacaoLock);
    // The test of execucao keeps null from matching when no run is active, as both sides would
    // then be null.
    return execucao && m_pOptimizacaoActiva == execucao;
}

void TabHora::SetOptimizacaoEmCurso(const void* execucao, bool emCurso) {
    std::lock_guard lock(m_OptimizacaoLock);
    // The list holds a run once at most: marking it again adds nothing, and clearing one that is
    // not there does nothing.
    auto& lista = m_OptimizacoesEmCurso;
    const auto it = std::find(lista.begin(), lista.end(), execucao);
    if (emCurso && it == lista.end())
        lista.push_back(execucao);
    else if (!emCurso && it != lista.end())
        lista.erase(it);
}

// Looks at the runs in progress alone, while IsOptimizacaoActiva also counts the run that holds
// the active mark.
bool TabHora::IsOptimizacaoEmCurso(const void* excepto) const {
    std::lock_guard lock(m_OptimizacaoLock);
    return std::any_of(m_OptimizacoesEmCurso.begin(), m_OptimizacoesEmCurso.end(),
                       [excepto](const void* e) { return e != excepto; });
}

void TabHora::EsvaziaReferencias() {
    // A running export reads the records through its copies: it ends first.
    StopExportThread();
    // Emptied from the back, each list after those whose records point into it.
    auto esvazia = [](auto& lista) {
        // The standard does not fix the order in which clear destroys the elements of a vector;
        // popping them one by one makes it last to first.
        while (!lista.empty())
            lista.pop_back();
    };
    esvazia(m_Cursos);
    esvazia(m_Turmas);
    esvazia(m_Professores);
    esvazia(m_Salas);
    esvazia(m_Disciplinas);
    esvazia(m_GruposDocentes);
    esvazia(m_Categorias);
    esvazia(m_TiposSala);
    // The current term lives in m_Epocas or under one of its terms, so the pointer is cleared
    // before they go. The terms come last because classes, teachers, rooms and subjects hold
    // pointers to them.
    m_pEpoca = nullptr;
    esvazia(m_Epocas);
}

void TabHora::LibertaTudo() {
    // The solution's timetables point at the records, and the records at the terms.
    m_SolucaoPropria.reset();
    m_pSolucao = nullptr;
    EsvaziaReferencias();
    // A database that the store does not own is left open, and m_pDatabase goes on pointing at it.
    if (m_DatabasePropria) {
        m_DatabasePropria.reset();
        m_pDatabase = nullptr;
    }
    // Released last, so that it is still held while an owned database closes.
    m_Posse.reset();
}

QString TabHora::TextoBaseDadosInexistente(const QString& caminho) {
    // Nothing at start-up makes a database: the set-up tool built with the program does, and the
    // box gives its commands as they are typed, each on a line of its own.
    const QString demo = PalavraComandoTabHora(COrvoSettings::DemoProgram(), true);
    const QString base = PalavraComandoTabHora(caminho, false);
    // The single arg call fills all markers in one pass, so a percent sign in the path is not
    // taken for a marker, and %2 puts the same program into both commands.
    return QStringLiteral("A base de dados \"%1\" não existe.\n\n"
                          "Para começar uma escola sem dados:\n    %2 --empty %3\n"
                          "Para experimentar com a escola de demonstração:\n    %2 %3")
        .arg(caminho, demo, base);
}

// Turns a missing connection into the exception type that database errors come in, so the catch
// blocks of the loaders report both in the same way.
CADODatabase* TabHora::BD() const {
    if (!m_pDatabase)
        throw CADOException(static_cast<int>(AdoError::NoConnection),
                            QStringLiteral("Sem ligação à base de dados."));
    return m_pDatabase;
}

bool TabHora::VerificaVersao(CADODatabase* db) {
    return VerificaVersao(db, QString());
}

bool TabHora::VerificaVersao(CADODatabase* db, const QString& esquema) {
    // An empty first text means that the version matches, so ErroVersao must give a text there for
    // each kind of failure.
    const std::pair<QString, QString> erro = ErroVersao(db, esquema);
    if (erro.first.isEmpty())
        return true;
    ShowErrorBox(erro.first, erro.second, QString());
    return false;
}

// Returns the texts of the error box instead of showing them, which leaves it to the caller
// whether a box appears; VerificaVersao is the variant that shows one. A table that can be read
// but lacks the version row is a wrong version, while a query that fails is an access error with
// the database's own message as the second text.
std::pair<QString, QString> TabHora::ErroVersao(CADODatabase* db, const QString& esquema) {
    try {
        CADORecordset rs(db);
        // The schema is the program's own name for an attached file.
        rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM %1Definicoes WHERE Versao = ?")
                    .arg(esquema.isEmpty() ? QString() : esquema + QLatin1Char('.')),
                QVariantList{VersaoBD});
        long n = 0;
        rs.GetFieldValueLong(QStringLiteral("N"), n);
        if (n > 0)
            return {};
        return {QStringLiteral("Versão incorrecta da base dados."), QString()};
    } catch (const CADOException& e) {
        return {QStringLiteral("Acesso inválido à base dados.\n"), e.GetErrorMessage()};
    }
}

void TabHora::ExecutaSQL(const QString& sql, const QVariantList& valores, CADODatabase* db) const {
    // Without a database given, the statement goes to the store's own, and BD throws if there is
    // none. Errors are not caught here: they reach the caller.
    CADODatabase* alvo = db ? db : BD();
    if (valores.isEmpty())
        alvo->Execute(sql);
    else
        alvo->Execute(sql, valores);
}

// Terms ------------------------------------------------------------------------------------------

int TabHora::CarregaEpoca(int numEpoca) {
    // A negative number asks for the start term stored in Definicoes. When that table has no row,
    // the number goes on to the lookup below as it was given.
    if (numEpoca < 0) {
        try {
            CDefinicoesSet rs(BD());
            rs.Open();
            if (!rs.IsEof())
                numEpoca = rs.m_EpocaInicio;
        } catch (const CADOException& e) {
            ShowErrorBox(e.GetErrorMessage(), QString(), QString());
            // The message has already been shown, so the exception thrown here carries no text of
            // its own.
            throw CUserException();
        }
    }
    // Terms with parent 0 are read first, then the children of each, using its number as the
    // parent. The release gives up each child here, and it belongs to its parent term from then
    // on.
    if (m_Epocas.empty()) {
        CarregaEpocas(m_Epocas, 0);
        for (const auto& epoca : m_Epocas) {
            std::vector<std::unique_ptr<TEpoca>> semanas;
            CarregaEpocas(semanas, epoca->GetNumEpoca());
            for (auto& semana : semanas)
                epoca->AddSemana(semana.release());
        }
    }
    TEpoca* epoca = GetEpoca(numEpoca);
    // An unknown number leaves the open term in place and answers that term's number, or -1 when
    // none is open, so a caller can tell that the term did not change.
    if (!epoca)
        return m_pEpoca ? m_pEpoca->GetNumEpoca() : -1;
    m_pEpoca = epoca;
    CarregaDiasHoras(epoca);
    LeReferencias();
    return numEpoca;
}

// A list is read only while it is empty, so moving between terms does not reload the records, and
// pointers already handed out stay valid. A table that really has no rows is queried again on each
// call.
void TabHora::LeReferencias() {
    // Teachers look up categories and groups; rooms and subjects look up room types.
    if (m_Cursos.empty())
        CarregaCursos();
    if (m_Turmas.empty())
        CarregaTurmas();
    if (m_Categorias.empty())
        CarregaCategorias();
    if (m_GruposDocentes.empty())
        CarregaGruposDocentes();
    if (m_Professores.empty())
        CarregaDocentes();
    if (m_TiposSala.empty())
        CarregaTiposSala();
    if (m_Salas.empty())
        CarregaSalas();
    if (m_Disciplinas.empty())
        CarregaDisciplinas();
}

// Answers false in one case: the names read differ from those loaded earlier and Passa refuses the
// change, which leaves the old names in place. No term, no database or unchanged names count as
// success.
bool TabHora::CarregaDiasHoras(TEpoca* epoca) {
    if (!epoca || !m_pDatabase)
        return true;
    // Read apart, starting from what is held: a table that cannot be read keeps its count and index.
    TEpoca lida;
    lida.CopiaNomes(*epoca);
    CDiasSet dias(m_pDatabase);
    CHoraSet horas(m_pDatabase);
    CHorasExtraSet extra(m_pDatabase);
    lida.CarregaDias(dias, epoca->GetIndiceTabNomeDias());
    lida.CarregaHoras(horas, epoca->GetIndiceTabNomeHoras());
    // A failure here is shown and the method goes on, comparing whatever names lida holds by then.
    try {
        lida.CarregaHorasExtra(extra, epoca->GetIndiceTabNomeHorasExtra());
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
    // Names that did not change are left alone: a running export may be reading them. Names never
    // loaded before are read by nothing yet.
    if (lida.IsMesmosNomes(*epoca))
        return true;
    if (epoca->IsNomesCarregados() && !EscritoresExportacao::Passa(this, EscritoresExportacao::NomesEpoca))
        return false;
    epoca->CopiaNomes(lida);
    return true;
}

// Puts the term under the solution that is already there, without building a new one: the
// timetables stay and only their term changes. An unknown number changes nothing. MudaEpoca takes
// this way when the solution still counts as built.
void TabHora::TrocaEpoca(int numEpoca) {
    TEpoca* epoca = GetEpoca(numEpoca);
    if (!epoca)
        return;
    m_pEpoca = epoca;
    CarregaDiasHoras(epoca);
    if (m_pSolucao)
        m_pSolucao->SetEpoca(epoca);
}

void TabHora::AbreEpoca(int numEpoca) {
    if (m_pEpoca && m_pEpoca->GetNumEpoca() == numEpoca)
        return;
    // An unknown number builds nothing, and a build that fails leaves the open term with its
    // solution: either way the open term stays as it was.
    TEpoca* anterior = m_pEpoca;
    try {
        CarregaEpoca(numEpoca);
        ConstroiModelo(numEpoca);
    } catch (...) {
        // CarregaEpoca may already have moved m_pEpoca to the new term when the build throws, so
        // the old pointer is put back to match the solution that remains. Reference lists read on
        // the way stay loaded.
        m_pEpoca = anterior;
        throw;
    }
}

// Unlike AbreEpoca, this can first write the present solution into the term it moves to, and it
// keeps that solution when it is still built. It answers true when the wanted term is open, also
// when it was open already, and false for an unknown number or a write that did not succeed.
bool TabHora::MudaEpoca(int numEpoca, bool gravar) {
    if (m_pEpoca && m_pEpoca->GetNumEpoca() == numEpoca)
        return true;
    if (!GetEpoca(numEpoca))
        return false;
    // A write that is refused or fails stops the switch: building the other term now would
    // throw away the edits that were not written, and the timetables the undo records point
    // into stay as they are.
    if (gravar && !GravaSolucaoEpoca(numEpoca))
        return false;
    // Cleared after the write has succeeded, so a switch that is stopped keeps its commands, and
    // before the solution can be replaced, because they refer to its timetables.
    LimpaCmdHorario();
    // Writing a solution into a term discards its modules: it must be built again.
    if (m_pSolucao && !m_pSolucao->IsBuilt())
        ConstroiModelo(numEpoca);
    else
        TrocaEpoca(numEpoca);
    return true;
}

void TabHora::ApagaSolucao() {
    // m_pSolucao can point at a solution that the store does not own. In that case the pointer is
    // kept and only the owned solution is destroyed; FechaEpoca clears it afterwards either way.
    if (m_SolucaoPropria && m_pSolucao == m_SolucaoPropria.get())
        m_pSolucao = nullptr;
    m_SolucaoPropria.reset();
    m_GruposGuardados.clear();
}

// The commands go first, while the timetables they refer to still exist. The term list, the
// records and the database stay loaded, so another term can be opened without reading them again.
void TabHora::FechaEpoca() {
    LimpaCmdHorario();
    ApagaSolucao();
    m_pSolucao = nullptr;
    m_pEpoca = nullptr;
}

// Appends the terms whose parent is pai, ordered by start date and then by code; a pai of 0 gives
// the top-level terms. A database error is shown and ends the read, with the terms taken so far
// left in lista.
void TabHora::CarregaEpocas(std::vector<std::unique_ptr<TEpoca>>& lista, int pai) {
    try {
        CEpocaSet rs(BD());
        rs.SetFilter(QStringLiteral("IDPai=?"), {pai});
        rs.SetSort(QStringLiteral("Data_Inicio, Sigla"));
        // One colour set serves all the terms of the list; BD above has already made sure that
        // m_pDatabase is not null.
        CCoresSet cores(m_pDatabase);
        PercorreLinhas(rs, [&] {
            const CDateTime inicio =
                rs.IsFieldNull(QStringLiteral("Data_Inicio")) ? CDateTime::Null() : rs.m_Data_Inicio.Value();
            auto epoca = std::make_unique<TEpoca>(
                rs.m_NumEpoca, Texto(rs.m_Sigla), inicio, rs.m_Consolidada, rs.m_Numero_Dias,
                rs.m_Numero_Horas, rs.m_Tempos_Hora, rs.m_Inicio_Noite, rs.m_Creditos_Noite,
                rs.m_IndiceTabNomeDias, rs.m_IndiceTabNomeHoras, rs.m_IndiceTabNomeHorasExtra,
                Texto(rs.m_Titulo), Texto(rs.m_SubTitulo), rs.m_Legenda_Turmas, rs.m_Legenda_Docentes,
                rs.m_Leg_Docentes_Fixa, rs.m_Leg_Turmas_Sigla_Disciplina, rs.m_Leg_Turmas_Nome_Docente,
                rs.m_Leg_Turmas_Nome_Disciplina, rs.m_Leg_Turmas_Director_Turma, rs.m_Leg_Turmas_Fixa,
                rs.m_Legenda_Salas, rs.m_Leg_Salas_Fixa, rs.m_Leg_Salas_Codigo_Docente,
                rs.m_Leg_Salas_Nome_Docente, rs.m_Salas_Sigla_Turma, rs.m_Contabilizacao_Horas_Extra,
                rs.m_Horas_Efectivas, rs.m_Horas_Extraordinarias, rs.m_Grau_Academico, rs.m_Duracao_Almoco,
                rs.m_Inicio_Almoco, rs.m_Fim_Almoco, rs.m_Tempos_Nao_Lectivos_Salas,
                rs.m_Tempos_Nao_Lectivos_Docentes, rs.m_Tempos_Nao_Lectivos_Turmas,
                rs.m_Leg_Docentes_Igual_Todos, rs.m_Leg_Turmas_Codigo_Docentes, rs.m_IDPai,
                rs.m_Visivel != 0);
            cores.SetFilter(QStringLiteral("NumEpoca = ?"), {epoca->GetNumEpoca()});
            // The set is still open from the term before, so it is closed and opened again to run
            // with this term's number.
            if (cores.IsOpen())
                cores.Close();
            cores.Open();
            // A term without a row of colours keeps those that its constructor gave it.
            if (!cores.IsEof()) {
                epoca->SetCorAulas(static_cast<OrvoColor>(cores.m_CorAulas.Value()));
                epoca->SetCorDias(static_cast<OrvoColor>(cores.m_CorDias.Value()));
                epoca->SetCorHoras(static_cast<OrvoColor>(cores.m_CorHoras.Value()));
                epoca->SetCorTemposVazios(static_cast<OrvoColor>(cores.m_CorTemposVazios.Value()));
                epoca->SetCorTemposNaoLectivos(static_cast<OrvoColor>(cores.m_CorTemposNaoLectivos.Value()));
            }
            lista.push_back(std::move(epoca));
        });
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}

// Reference tables -------------------------------------------------------------------------------

namespace {

// A term column: the term when the value is above 0 and names one; otherwise none.
TEpoca* EpocaDe(TabHora* tab, COrvoRecordset& rs, const char* coluna, int valor) {
    if (rs.IsFieldNull(QString::fromLatin1(coluna)) || valor <= 0)
        return nullptr;
    // The lookup covers child terms too, and it loads the terms first if none are held yet.
    return tab->GetEpoca(valor);
}

} // namespace

// A database error is reported and ends the read: the rows already taken stay loaded.
template <class Set, class F> void TabHora::LeTabelaReferencia(const QString& ordem, F&& porLinha) {
    // The set is made inside the try, so a missing connection, which BD throws, is reported like
    // any other database error.
    try {
        Set rs(BD());
        rs.SetSort(ordem);
        PercorreLinhas(rs, [&] { porLinha(rs); });
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}

void TabHora::CarregaCursos() {
    LeTabelaReferencia<CCursoSet>(QStringLiteral("Sigla"), [&](CCursoSet& rs) {
        m_Cursos.push_back(std::make_unique<CCurso>(rs.m_Codigo, Texto(rs.m_Sigla), Texto(rs.m_Designacao),
                                                    Texto(rs.m_CodigoXml)));
    });
}

void TabHora::CarregaTurmas() {
    LeTabelaReferencia<CTurmaSet>(QStringLiteral("Sigla"), [&](CTurmaSet& rs) {
        m_Turmas.push_back(std::make_unique<Turma>(Texto(rs.m_Sigla), Texto(rs.m_Titulo),
                                                   EpocaDe(this, rs, "Epoca_Inicio", rs.m_Epoca_Inicio),
                                                   EpocaDe(this, rs, "Epoca_Fim", rs.m_Epoca_Fim)));
    });
}

void TabHora::CarregaCategorias() {
    LeTabelaReferencia<CCategSet>(QStringLiteral("Sigla"), [&](CCategSet& rs) {
        m_Categorias.push_back(std::make_unique<Categ>(Texto(rs.m_Sigla), Texto(rs.m_Descricao),
                                                       rs.m_Max_Horas_Dia, rs.m_Numero_Max_Horas));
    });
}

void TabHora::CarregaGruposDocentes() {
    LeTabelaReferencia<CGrupoDocSet>(QStringLiteral("CodigoGrupo"), [&](CGrupoDocSet& rs) {
        m_GruposDocentes.push_back(
            std::make_unique<CGrupoDoc>(rs.m_IDGrupo, Texto(rs.m_CodigoGrupo), Texto(rs.m_Descricao)));
    });
}

void TabHora::CarregaDocentes() {
    LeTabelaReferencia<CDocenteSet>(QStringLiteral("Codigo"), [&](CDocenteSet& rs) {
        const QString nome = Texto(rs.m_Nome);
        Categ* categoria = GetCategoria(Texto(rs.m_Categoria));
        // A teacher without a known category is left out, unlike one with an unknown group. The
        // return leaves just this row's callback, so the walk goes on with the next teacher. The
        // categories must therefore be loaded before this runs.
        if (!categoria) {
            ShowErrorBox(QStringLiteral("Docente "), nome, QStringLiteral(" com categoria desconhecida."));
            return;
        }
        CGrupoDoc* grupo = nullptr;
        if (!rs.IsFieldNull(QStringLiteral("IDGrupo")) && rs.m_IDGrupo != 0) {
            grupo = GetGrupoDocentes(rs.m_IDGrupo);
            // An unknown group must not keep the rest of the teachers out: this one is
            // loaded without a group.
            if (!grupo)
                ShowErrorBox(QStringLiteral("Docente "), nome,
                             QStringLiteral(" pertence a grupo desconhecido."));
        }
        // Negative credits are loaded as 0.
        const double creditos = rs.m_Creditos > 0.0 ? rs.m_Creditos.Value() : 0.0;
        m_Professores.push_back(std::make_unique<Professor>(
            rs.m_Numero, Texto(rs.m_Codigo), nome, Texto(rs.m_Grau_Academico), categoria,
            rs.m_Numero_Horas_Contratadas, EpocaDe(this, rs, "Epoca_Inicio", rs.m_Epoca_Inicio),
            EpocaDe(this, rs, "Epoca_Final", rs.m_Epoca_Final), creditos, grupo, Texto(rs.m_Email)));
    });
}

void TabHora::CarregaTiposSala() {
    LeTabelaReferencia<CTipoSalaSet>(QStringLiteral("Sigla"), [&](CTipoSalaSet& rs) {
        m_TiposSala.push_back(std::make_unique<TSala>(Texto(rs.m_Sigla), Texto(rs.m_Descricao)));
    });
}

void TabHora::CarregaSalas() {
    LeTabelaReferencia<CSalaSet>(QStringLiteral("Sigla"), [&](CSalaSet& rs) {
        TSala* tipo = GetTipoSala(Texto(rs.m_Tipo));
        // A room must have a type, so a row whose type is not among the loaded ones is reported
        // and skipped, and the read goes on with the next row.
        if (!tipo) {
            ShowErrorBox(QStringLiteral("Tipo de Sala desconhecido: "), Texto(rs.m_Tipo), QString());
            return;
        }
        QString codigo = Texto(rs.m_Codigo);
        if (codigo.isEmpty())
            codigo = QStringLiteral("0");
        TEpoca* fim = nullptr;
        if (!rs.IsFieldNull(QStringLiteral("Epoca_Fim")) && rs.m_Epoca_Fim != 0)
            fim = GetEpoca(rs.m_Epoca_Fim);
        m_Salas.push_back(std::make_unique<Sala>(Texto(rs.m_Sigla), tipo, rs.m_Capacidade,
                                                 EpocaDe(this, rs, "Epoca_Inicio", rs.m_Epoca_Inicio), fim,
                                                 codigo));
    });
}

void TabHora::CarregaDisciplinas() {
    LeTabelaReferencia<CDiscSet>(QStringLiteral("Sigla"), [&](CDiscSet& rs) {
        const QString sigla = Texto(rs.m_Sigla);
        // A room type named but not found is reported and left null.
        auto tipo = [&](const QString& valor, const char* formato) -> TSala* {
            const QString nome = Texto(valor);
            if (nome.isEmpty())
                return nullptr;
            TSala* t = GetTipoSala(nome);
            if (!t)
                ShowErrorBox(QString::fromUtf8(formato).arg(sigla, nome), QString(), QString());
            return t;
        };
        // The type is looked up only when the subject has theory lessons, so a type name left on a
        // subject without them brings no message. Practical lessons follow the same rule, while
        // the six types after them are looked up whatever the lesson counts are.
        TSala* teorica =
            rs.m_Aulas_Teoricas != 0
                ? tipo(rs.m_Tipo_Sala_Teorica, "Disciplina %1 com tipo de sala Teórico desconhecido. %2")
                : nullptr;
        TSala* pratica =
            rs.m_Aulas_Praticas != 0
                ? tipo(rs.m_Tipo_Sala_Pratica, "Disciplina %1 com tipo de sala Prática desconhecido. %2")
                : nullptr;
        TSala* teoPra =
            tipo(rs.m_Tipo_Sala_Teorica_Pratica, "Disciplina %1 com tipo de sala Teo./Pra. desconhecido. %2");
        TSala* lab =
            tipo(rs.m_Tipo_Sala_Laboratorio, "Disciplina %1 com tipo de sala Laboratório desconhecido. %2");
        TSala* sem =
            tipo(rs.m_Tipo_Sala_Seminario, "Disciplina %1 com tipo de sala Seminário desconhecido. %2");
        TSala* est = tipo(rs.m_Tipo_Sala_Estagio, "Disciplina %1 com tipo de sala Estágio desconhecido. %2");
        TSala* tut =
            tipo(rs.m_Tipo_Sala_Tutorial, "Disciplina %1 com tipo de sala Tutorial desconhecido. %2");
        TSala* campo =
            tipo(rs.m_Tipo_Sala_Campo, "Disciplina %1 com tipo de sala Trabalho de Campo desconhecido. %2");
        QString codigo = rs.IsFieldNull(QStringLiteral("Codigo")) ? QStringLiteral("0") : Texto(rs.m_Codigo);
        // The two flags after the name come from the room types found and not from the lesson
        // counts: a subject with theory lessons whose type is blank or unknown is made with the
        // first flag false.
        m_Disciplinas.push_back(std::make_unique<Disciplina>(
            sigla, Texto(rs.m_Nome), teorica != nullptr, pratica != nullptr, teorica, pratica, teoPra, lab,
            EpocaDe(this, rs, "Epoca_Inicio", rs.m_Epoca_Inicio),
            EpocaDe(this, rs, "Epoca_Fim", rs.m_Epoca_Fim), codigo, sem, est, tut, campo));
    });
}

// Lookups ----------------------------------------------------------------------------------------

TEpoca* TabHora::GetEpoca(int numEpoca) {
    // Loads the terms on first use, so the lookup works before CarregaEpoca has run. If the load
    // brings no term, the next call tries again.
    if (m_Epocas.empty() && m_pDatabase) {
        CarregaEpocas(m_Epocas, 0);
        for (const auto& epoca : m_Epocas) {
            std::vector<std::unique_ptr<TEpoca>> semanas;
            CarregaEpocas(semanas, epoca->GetNumEpoca());
            for (auto& semana : semanas)
                epoca->AddSemana(semana.release());
        }
    }
    for (const auto& epoca : m_Epocas) {
        if (epoca->GetNumEpoca() == numEpoca)
            return epoca.get();
    }
    // Children are searched after all the top-level terms, each through its parent, whose number
    // is passed along with the one wanted.
    for (const auto& epoca : m_Epocas) {
        if (TEpoca* semana = epoca->GetSemana(numEpoca, epoca->GetNumEpoca()))
            return semana;
    }
    return nullptr;
}

// Brings in top-level terms that are in the database but not yet in the list, each with its
// children. A term already held keeps its object and its values, since records and timetables may
// point at it, and its children are not read again. New terms go to the end of the list, whatever
// their start date.
void TabHora::ActualizaEpocas() {
    if (!m_pDatabase)
        return;
    std::vector<std::unique_ptr<TEpoca>> lidas;
    CarregaEpocas(lidas, 0);
    for (auto& epoca : lidas) {
        const int n = epoca->GetNumEpoca();
        const bool conhecida = std::any_of(m_Epocas.begin(), m_Epocas.end(),
                                           [n](const auto& e) { return e->GetNumEpoca() == n; });
        if (conhecida)
            continue;
        std::vector<std::unique_ptr<TEpoca>> semanas;
        CarregaEpocas(semanas, n);
        for (auto& semana : semanas)
            epoca->AddSemana(semana.release());
        m_Epocas.push_back(std::move(epoca));
    }
}

namespace {

// Goes through the list in order and answers the first match, or null. The pointer stays valid
// when the list grows, because the list holds unique_ptrs and growth moves those and not the
// records; it ends when the record is removed.
template <class T, class F> T* Procura(const std::vector<std::unique_ptr<T>>& lista, F&& igual) {
    for (const auto& item : lista) {
        if (igual(*item))
            return item.get();
    }
    return nullptr;
}

} // namespace

Turma* TabHora::GetTurma(const QString& sigla) const {
    return Procura(m_Turmas, [&](const Turma& t) { return t.GetSigla() == sigla; });
}

Disciplina* TabHora::GetDisciplina(const QString& sigla) const {
    return Procura(m_Disciplinas, [&](const Disciplina& d) { return d.GetSigla() == sigla; });
}

Sala* TabHora::GetSala(const QString& sigla) const {
    return Procura(m_Salas, [&](const Sala& s) { return s.GetSigla() == sigla; });
}

TSala* TabHora::GetTipoSala(const QString& sigla) const {
    return Procura(m_TiposSala, [&](const TSala& t) { return t.GetSigla() == sigla; });
}

Categ* TabHora::GetCategoria(const QString& sigla) const {
    return Procura(m_Categorias, [&](const Categ& c) { return c.GetSigla() == sigla; });
}

Professor* TabHora::GetProfessor(int numero) const {
    return Procura(m_Professores, [&](const Professor& p) { return p.GetNumero() == numero; });
}

CGrupoDoc* TabHora::GetGrupoDocentes(int numero) const {
    return Procura(m_GruposDocentes, [&](const CGrupoDoc& g) { return g.GetNumero() == numero; });
}

CGrupoDoc* TabHora::GetGrupoDocentesPorCodigo(const QString& codigo) const {
    return Procura(m_GruposDocentes, [&](const CGrupoDoc& g) { return g.GetCodigo() == codigo; });
}

CCurso* TabHora::GetCurso(int codigo) const {
    return Procura(m_Cursos, [&](const CCurso& c) { return c.GetCodigo() == codigo; });
}

TurmaHorario* TabHora::GetTurmaHorario(const QString& sigla) const {
    return m_pSolucao ? m_pSolucao->FindTurmaHorario(sigla) : nullptr;
}

SalaHorario* TabHora::GetSalaHorario(const QString& sigla) const {
    return m_pSolucao ? m_pSolucao->FindSalaHorario(sigla) : nullptr;
}

ProfessorHorario* TabHora::GetProfessorHorario(int numero) const {
    return m_pSolucao ? m_pSolucao->FindProfessorHorario(numero) : nullptr;
}

// The solution is asked first, so a timetable held by an open window is the answer only when the
// solution has none for this class.
TurmaHorario* TabHora::GetTurmaHorarioEmUso(const QString& sigla) const {
    if (TurmaHorario* horario = GetTurmaHorario(sigla))
        return horario;
    return m_JanelasDetentoras.GetTurmaHorario(sigla);
}

ProfessorHorario* TabHora::GetProfessorHorarioEmUso(int numero) const {
    if (ProfessorHorario* horario = GetProfessorHorario(numero))
        return horario;
    return m_JanelasDetentoras.GetProfessorHorario(numero);
}

ProfessorHorario* TabHora::GetProfessorHorarioPorNomeEmUso(const QString& nome) const {
    if (ProfessorHorario* horario = GetProfessorHorarioPorNome(nome))
        return horario;
    for (ProfessorHorario* horario : m_JanelasDetentoras.GetProfessoresForaDaSolucao())
        if (horario && horario->GetNome() == nome)
            return horario;
    return nullptr;
}

TemHorario* TabHora::GetHorarioEmUso(const QString& codigo, int tipo) const {
    if (TemHorario* horario = m_pSolucao ? m_pSolucao->FindHorario(codigo, tipo) : nullptr)
        return horario;
    // Out of the solution there are only classes and teachers, found by the code they give.
    const auto procura = [&codigo, tipo](const auto& horarios) -> TemHorario* {
        // The lambda takes both list types, since class and teacher timetables each convert to
        // TemHorario. Kind and code must both match, so a teacher whose code equals a class's is
        // not taken for it.
        for (TemHorario* horario : horarios) {
            QString proprio;
            horario->GetCodigo(proprio);
            if (horario->GetTipo() == tipo && proprio == codigo)
                return horario;
        }
        return nullptr;
    };
    if (TemHorario* turma = procura(m_JanelasDetentoras.GetTurmasForaDaSolucao()))
        return turma;
    return procura(m_JanelasDetentoras.GetProfessoresForaDaSolucao());
}

// Without a solution the answer is just the timetables that open windows hold.
std::vector<TurmaHorario*> TabHora::GetTurmasEmUso() const {
    return SolucaoEFora(m_pSolucao ? m_pSolucao->GetTurmas() : std::vector<TurmaHorario*>(),
                        m_JanelasDetentoras.GetTurmasForaDaSolucao());
}

std::vector<ProfessorHorario*> TabHora::GetProfessoresEmUso() const {
    return SolucaoEFora(m_pSolucao ? m_pSolucao->GetProfessores() : std::vector<ProfessorHorario*>(),
                        m_JanelasDetentoras.GetProfessoresForaDaSolucao());
}

ProfessorHorario* TabHora::ObtemProfessorHorario(Professor* professor) {
    if (!professor)
        return nullptr;
    // Searching the timetables in use, and not the solution alone, keeps a second one from being
    // made for a teacher whose timetable is held by a window.
    if (ProfessorHorario* horario = GetProfessorHorarioEmUso(professor->GetNumero()))
        return horario;
    return CriaProfessorHorario(professor);
}

ProfessorHorario* TabHora::CriaProfessorHorario(Professor* professor) {
    if (!professor || !m_pSolucao || !GetCurrentEpoca())
        return nullptr;
    // Classes the assignment document holds out of the solution are his too.
    ProfessorHorario* horario = CLinhasProfessor::CriaHorario(
        m_pSolucao, professor, [this](const QString& sigla) { return GetTurmaHorarioEmUso(sigla); });
    m_pSolucao->AddProfessor(horario);
    // With a timetable added, the solution no longer counts as built, so the next MudaEpoca builds
    // the model again instead of passing the solution on through TrocaEpoca.
    m_pSolucao->SetBuilt(false);
    return horario;
}

void TabHora::GetCursoTurma(const QString& sigla, int& codigoCurso, int& anoCurso) const {
    // Both results are set before anything can fail, so the caller reads 0 and 0 when no term is
    // open, when the class has no row in the term's plan, or when the query fails.
    codigoCurso = 0;
    anoCurso = 0;
    if (!m_pEpoca || !m_pDatabase)
        return;
    try {
        CPlanoCursoSet rs(m_pDatabase);
        rs.SetFilter(QStringLiteral("NumEpoca=? AND SiglaTurma=?"), {m_pEpoca->GetNumEpoca(), sigla});
        rs.Open();
        if (!rs.IsEof()) {
            codigoCurso = rs.m_CodigoCurso;
            // A null, zero or negative year leaves anoCurso at 0 while the course code is still
            // given, so a caller can get a course without a year.
            if (!rs.IsFieldNull(QStringLiteral("AnoCurso")) && rs.m_AnoCurso > 0)
                anoCurso = rs.m_AnoCurso;
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}
