/*
 * Builds the XML documents for the SiGES-DIGITALIS and NONIO platforms from timetables in memory.
 * ExportaDigitalis and ExportaNonio run the checks in a fixed order and then pick one of three
 * documents: lessons by teacher, events by class, or a calendar of the term's weeks. Each document
 * goes through Exporta, which makes the root, lets a callback walk the modules and writes the
 * file; the modules add their own nodes through a shared ContextoExportXml. ReadTimeSlots must run
 * before the slot check and before a document is built, as both use the periods it stores.
 */
#include "interchange/Export2Xml.h"

#include "db/ADOException.h"
#include "db/tables/EpocaSet.h"
#include "db/tables/ExportDisciplinaXmlSet.h"
#include "db/tables/ExportHorarioXmlSet.h"
#include "db/tables/ExportPlanoCursoXmlSet.h"
#include "db/tables/ExportTurmaXmlSet.h"
#include "interchange/ImportXmlTables.h"
#include "interchange/XmlDocumento.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/RelatorioCarga.h"
#include "model/Sala.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/BasesAbertas.h"
#include "platform/GravacaoPasta.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <QFileInfo>

#include <array>
#include <memory>

namespace {

// Heads the message for a failed load, a failed transformation and a failed write that is not a
// refusal.
const QString kFalhaDom = QStringLiteral("MSXML::DomDocument::load failed. \n");

// The week days the platforms know, upper case.
const QStringList kDiasSemana = {QStringLiteral("SEGUNDA"), QStringLiteral("TERÇA"), QStringLiteral("QUARTA"),
                                 QStringLiteral("QUINTA"),  QStringLiteral("SEXTA"), QStringLiteral("SÁBADO"),
                                 QStringLiteral("DOMINGO")};

QString FormatoDias(const QString& destino) {
    return QStringLiteral(
               "Formato dos dias não está de acordo com %1.\nPara exportar correctamente os dias têm que ter "
               "o seguinte formato: Segunda, Terça, Quarta, Quinta, Sexta, Sábado")
        .arg(destino);
}

} // namespace

// The flag, not the length of the list, later selects the lessons document, so an empty list of
// teachers still gives that document, with no lessons in it.
CExport2Xml::CExport2Xml(TabHora* tab, const std::vector<ProfessorHorario*>& professores,
                         const QString& plataforma)
    : m_pTab(tab), m_Professores(professores), m_bComProfessores(true), m_sPlataforma(plataforma) {}

CExport2Xml::CExport2Xml(TabHora* tab, const QString& plataforma) : m_pTab(tab), m_sPlataforma(plataforma) {}

// Any platform name other than PlataformaNonio() gets the SiGES-DIGITALIS title; the short title
// follows the same rule.
QString CExport2Xml::GetTituloLongo() const {
    return m_sPlataforma == PlataformaNonio()
               ? QStringLiteral("Erros da exportação para a plataforma NONIO")
               : QStringLiteral("Erros da exportação para o sistema SiGES-DIGITALIS");
}

QString CExport2Xml::GetTituloCurto() const {
    return m_sPlataforma == PlataformaNonio() ? QStringLiteral("Erros da exportaçao para o NONIO")
                                              : QStringLiteral("Erros da exportaçao para SiGES-DIGITALIS");
}

// Numbers of the teachers in the store for whom no ProfessorHorario is found, in the store's
// order.
std::vector<int> CExport2Xml::DocentesSemHorario(const TabHora* tab) {
    std::vector<int> numeros;
    for (const auto& p : tab->GetProfessores())
        if (p && !tab->GetProfessorHorario(p->GetNumero()))
            numeros.push_back(p->GetNumero());
    return numeros;
}

// The extension is given without its dot and compared with the last suffix in any case: with
// "xml", "a.XML" stays as it is and "a.v2" becomes "a.v2.xml".
QString CExport2Xml::CompletaNome(const QString& caminho, const QString& extensao) {
    if (QFileInfo(caminho).suffix().compare(extensao, Qt::CaseInsensitive) == 0)
        return caminho;
    return caminho + QLatin1Char('.') + extensao;
}

// Checks --------------------------------------------------------------------------------------

bool CExport2Xml::CheckXmlCodes() {
    // Three tests from the widest to the narrowest: the import tables exist, each has rows, each
    // has rows for the current term. The order decides which message the user sees.
    const TEpoca* epoca = m_pTab->GetEpoca();
    const QString nenhuma =
        QStringLiteral("Não é possivel exportar os horários para a plataforma %1 porque ainda "
                       "não foi realizada qualquer importação para o ORVO!")
            .arg(m_sPlataforma);
    // Tables that were never made: no import was ever run, and the user is told so.
    if (!CImportXmlTables(m_pTab).IsCreated()) {
        ShowMessageBox(nenhuma, QString(), MB_ICONWARNING);
        return false;
    }
    try {
        CExportPlanoCursoXmlSet planos(m_pTab->GetDatabase());
        CExportTurmaXmlSet turmas(m_pTab->GetDatabase());
        CExportDisciplinaXmlSet disciplinas(m_pTab->GetDatabase());
        const std::array<COrvoRecordset*, 3> tabelas = {&planos, &turmas, &disciplinas};
        // True when at least one of the three tables has no row under the filter. The second call
        // finds the recordsets still open from the first, hence the Close before the new filter.
        auto algumaVazia = [&](const QString& filtro, const QVariantList& valores) {
            bool vazia = false;
            for (COrvoRecordset* rs : tabelas) {
                if (rs->IsOpen())
                    rs->Close();
                rs->SetFilter(filtro, valores);
                rs->Open();
                vazia = vazia || rs->IsEof();
            }
            return vazia;
        };
        if (algumaVazia(QString(), {})) {
            ShowMessageBox(nenhuma, QString(), MB_ICONWARNING);
            return false;
        }
        // Without a current term the filter asks for term number 0.
        if (algumaVazia(QStringLiteral("NumEpoca=?"), {epoca ? epoca->GetNumEpoca() : 0})) {
            ShowMessageBox(
                QStringLiteral("Não foi realizada a importação da plataforma %1 para a época corrente!")
                    .arg(m_sPlataforma),
                QString(), MB_ICONINFORMATION);
            return false;
        }
    } catch (const CADOException& e) {
        // A database error goes to the log only; the caller just gets false.
        CTrcLogger::Log(3, "CExport2Xml::CheckXmlCodes() - %s", e.GetErrorMessage().toUtf8().constData());
        return false;
    }
    return true;
}

bool CExport2Xml::CheckDiasSemana() {
    const TEpoca* epoca = m_pTab->GetEpoca();
    // No message from here, with no term or with an unknown day: the two command sequences show
    // one that names their platform.
    if (!epoca)
        return false;
    // Day numbers run from 1 to Numero_Dias. The name is put in upper case first, so "Terça"
    // matches "TERÇA", but accents count and "Terca" does not.
    for (int d = 1; d <= epoca->GetNumero_Dias(); ++d)
        if (!kDiasSemana.contains(epoca->GetNomeDia(d).toUpper()))
            return false;
    return true;
}

bool CExport2Xml::ReadTimeSlots() {
    // Cleared before the reading, so that a failure leaves no slots of an earlier term behind.
    m_TimeSlots.clear();
    if (!TemposLectivos::Le(m_pTab->GetEpoca(), m_Tempos)) {
        ShowMessageBox(
            QStringLiteral("Formato dos tempos letivos não está de acordo com a plataforma %1.\nPara "
                           "exportar correctamente os tempos lectivos têm que ter o seguinte formato: 09:00 "
                           "- 10:30")
                .arg(m_sPlataforma),
            QString(), MB_ICONWARNING);
        return false;
    }
    // The same periods are kept twice: m_Tempos in minutes for the limits in CheckSlotDuration,
    // m_TimeSlots as times of day for the documents.
    for (const auto& [hora, tempo] : m_Tempos)
        m_TimeSlots[hora] = {TemposLectivos::HoraDoDia(tempo.inicio), TemposLectivos::HoraDoDia(tempo.fim)};
    return true;
}

// Compares the term with the imported timetable settings, from the first record found for it.
// Relies on ReadTimeSlots having filled m_Tempos: with an empty map the limits are not tested.
bool CExport2Xml::CheckSlotDuration() {
    const TEpoca* epoca = m_pTab->GetEpoca();
    if (!epoca)
        return false;
    try {
        CExportHorarioXmlSet rs(m_pTab->GetDatabase());
        rs.SetFilter(QStringLiteral("NumEpoca=?"), {epoca->GetNumEpoca()});
        rs.Open();
        // No settings imported for this term means nothing to compare with, which counts as
        // agreement.
        if (rs.IsEof())
            return true;
        // Both sides are periods per hour in hundredths, cut to whole numbers: 30 minutes gives
        // 6000 / 30 = 200 and matches 2.0 per hour; 45 gives 133 and matches 1.3333.
        const int tempo = rs.m_Tempo;
        // A period of 0 minutes matches no term (and is never divided by).
        if (tempo == 0 || static_cast<long long>(epoca->GetTempos_Hora() * 100.0) != 6000 / tempo) {
            ShowMessageBox(
                QStringLiteral("Duração mínima de cada periodo de horário não está de acordo com a "
                               "plataforma %1.")
                    .arg(m_sPlataforma),
                QString(), MB_ICONWARNING);
            return false;
        }
        // The map is ordered by hour number, so its first and last entries stand for the start and
        // end of the day. Times equal to the limits pass: with limits 480 and 1200, a first period
        // starting at 480 is accepted and one starting at 470 is refused.
        if (!m_Tempos.empty() && (rs.m_HoraInicial > m_Tempos.begin()->second.inicio ||
                                  m_Tempos.rbegin()->second.fim > rs.m_HoraFinal)) {
            ShowMessageBox(QStringLiteral("Limites da grelha do horário não estão de acordo com o sistema "
                                          "SiGES-DIGITALIS."),
                           QString(), MB_ICONWARNING);
            return false;
        }
    } catch (const CADOException& e) {
        ShowMessageBox(QStringLiteral("Erro ao tentar ler limites do horário da plataforma %1. %2")
                           .arg(m_sPlataforma, e.GetErrorMessage()),
                       QString(), MB_ICONWARNING);
        CTrcLogger::Log(3, "CExport2Xml::CheckSlotDuration() - %s", e.GetErrorMessage().toUtf8().constData());
        return false;
    }
    return true;
}

// Documents ------------------------------------------------------------------------------------

ContextoExportXml CExport2Xml::Contexto() const {
    // Everything the modules need except the document and its parent node, which Exporta fills in.
    // With no term the number is 0 and the periods per hour 1.0.
    ContextoExportXml c;
    c.db = m_pTab->GetDatabase();
    const TEpoca* epoca = m_pTab->GetEpoca();
    c.numEpocaCorrente = epoca ? epoca->GetNumEpoca() : 0;
    c.temposHora = epoca ? epoca->GetTempos_Hora() : 1.0;
    c.epoca = epoca;
    if (epoca)
        c.nomesDias = epoca->GetNomesDias();
    // Empty unless ReadTimeSlots has succeeded before.
    c.horas = m_TimeSlots;
    c.plataforma = m_sPlataforma;
    return c;
}

// The frame shared by the three documents: `percorre` receives the context with the root as parent
// and adds the content. False means a box was shown and the callers keep their error list as it
// was.
bool CExport2Xml::Exporta(const QString& caminho, ERaiz raiz,
                          const std::function<void(ContextoExportXml&)>& percorre) {
    CXmlDocumento documento;
    QString razao;
    // The empty root is parsed from text, so that its ns1 namespace is declared by the parser and
    // is there before the modules add nodes.
    const QByteArray texto =
        raiz == RaizAulas
            ? QByteArrayLiteral("<ns1:ListagemAulas xmlns:ns1='urn:spaceListagemAulas'></ns1:ListagemAulas>")
            : QByteArrayLiteral(
                  "<ns1:ListagemEventos xmlns:ns1='urn:spaceListagemEventos'></ns1:ListagemEventos>");
    if (!documento.CarregaTexto(texto, razao)) {
        ShowErrorBox(kFalhaDom, razao, QString());
        return false;
    }
    // In libxml2 the value 1 stands for standalone="yes" in the XML declaration.
    documento.Get()->standalone = 1;
    ContextoExportXml contexto = Contexto();
    contexto.doc = documento.Get();
    contexto.pai = documento.Raiz();
    percorre(contexto);
    // A control character in a name would make a file that no XML reader takes.
    const QStringList mudados = documento.SoCaracteresXml();

    QByteArray bytes;
    if (!documento.Transforma(bytes, razao)) {
        ShowErrorBox(kFalhaDom, razao, QString());
        return false;
    }
    QString erro;
    // A refusal already has a full message and is shown alone; any other error is shown under the
    // general heading.
    if (!CGravacaoPasta::GravaFicheiro(caminho, bytes, erro)) {
        if (CBasesAbertas::IsRecusa(erro))
            ShowErrorBox(erro);
        else
            ShowErrorBox(kFalhaDom, erro, QString());
        return false;
    }
    // Told only after the file is written: the export counts as done even with replaced
    // characters.
    if (!mudados.isEmpty())
        ShowMessageBox(
            QStringLiteral("Alguns caracteres não são permitidos em XML e foram escritos como \"?\":\n") +
                mudados.join(QLatin1Char('\n')),
            QString(), MB_ICONWARNING);
    return true;
}

// Adds one class's modules, the ordinary ones and then the fixed ones. The event number is not set
// back here, so it runs on from one class to the next.
void CExport2Xml::ExportaTurma(ContextoExportXml& contexto, const TurmaHorario* turma,
                               std::vector<BugData>& erros) {
    if (!turma)
        return;
    // The modules find their class through the context, so it is set before the first ExportXml.
    contexto.turma = turma;
    // A copy of each list: the calendar's walk takes matched modules out of other weeks' classes.
    for (const std::vector<Modulo*>* lista : {&turma->GetModulos(), &turma->GetModulosFixos()}) {
        const std::vector<Modulo*> modulos = *lista;
        for (Modulo* modulo : modulos) {
            if (!modulo)
                continue;
            modulo->ExportXml(contexto, erros);
            ++contexto.evento;
        }
    }
}

bool CExport2Xml::ExportListagemAulas(const QString& caminho, std::vector<BugData>& erros) {
    // The walk adds to a copy, which replaces the caller's list only when the file was written; a
    // failed export leaves `erros` untouched.
    std::vector<BugData> novos = erros;
    const bool feito = Exporta(caminho, RaizAulas, [&](ContextoExportXml& contexto) {
        for (const ProfessorHorario* professor : m_Professores) {
            if (!professor)
                continue;
            // Each teacher's events are numbered from 0.
            contexto.evento = 0;
            // The numbering runs on across the two lists: with three modules in the first,
            // numbered 0 to 2, the first composite one gets 3. Null entries use no number.
            for (const std::vector<Modulo*>* lista :
                 {&professor->GetModulos(), &professor->GetModulosCompostos()})
                for (Modulo* modulo : *lista) {
                    if (!modulo)
                        continue;
                    modulo->ExportXml(contexto, novos);
                    ++contexto.evento;
                }
        }
    });
    if (feito)
        erros = std::move(novos);
    return feito;
}

bool CExport2Xml::ExportListagemEventos(const QString& caminho, std::vector<BugData>& erros) {
    std::vector<BugData> novos = erros;
    const CSolucaoHorario* solucao = m_pTab->GetSolucao();
    const bool feito = Exporta(caminho, RaizEventos, [&](ContextoExportXml& contexto) {
        // Without a solution the file is still written, holding the root element alone.
        if (solucao)
            for (const TurmaHorario* turma : solucao->GetTurmas())
                ExportaTurma(contexto, turma, novos);
    });
    if (feito)
        erros = std::move(novos);
    return feito;
}

// Loads the lessons of each week, a term whose IDPai is the current term, into a solution of its
// own, then writes all weeks as one events document. Everything is loaded before Exporta starts,
// because a module may look at the other weeks through contexto.semanas.
bool CExport2Xml::ExportCalendar(const QString& caminho, std::vector<BugData>& erros) {
    TEpoca* corrente = m_pTab->GetEpoca();
    if (!corrente)
        return false;
    // Owns the weeks' solutions and must outlive the Exporta call, which reaches them through
    // plain pointers.
    std::vector<std::unique_ptr<CSolucaoHorario>> semanas;
    try {
        // The store's rooms are collected once and handed to each week's solution.
        std::vector<Sala*> salas;
        for (const auto& s : m_pTab->GetSalas())
            if (s)
                salas.push_back(s.get());
        CEpocaSet rs(m_pTab->GetDatabase());
        rs.SetFilter(QStringLiteral("IDPai=?"), {corrente->GetNumEpoca()});
        rs.SetSort(QStringLiteral("Data_Inicio"));
        // The week numbers, in order of start date, are read out in full before the loading below
        // begins.
        std::vector<int> numeros;
        for (rs.Open(); !rs.IsEof(); rs.MoveNext())
            numeros.push_back(rs.m_NumEpoca);
        CRelatorioCarga relatorio;
        for (int numero : numeros) {
            // A week the store does not know is passed over, whereas a failure to load a week's
            // days and hours ends the whole export before any file is touched.
            TEpoca* semana = m_pTab->GetEpoca(numero);
            if (!semana)
                continue;
            // The week's names are left as they are (a batch export may be reading them): the
            // events name the days as the term does (Contexto).
            if (!m_pTab->CarregaDiasHoras(semana))
                return false;
            // The steps build on each other: rooms, then the two checks of assignments, then the
            // lessons; the && stops at the first that fails, and the unfinished solution is then
            // released.
            auto solucao = std::make_unique<CSolucaoHorario>(m_pTab, semana);
            solucao->LoadSalas(salas);
            // A week whose assignments or lessons do not load is left out.
            if (solucao->CheckAtribuicoesDisciplinas(relatorio) &&
                solucao->CheckAtribuicoesDocentes(relatorio) &&
                m_pTab->CarregaAulasSolucao(solucao.get(), numero))
                semanas.push_back(std::move(solucao));
        }
    } catch (const CADOException& e) {
        ShowErrorBox(QStringLiteral("Impossivel exportar horários para a plataforma %1. ").arg(m_sPlataforma),
                     e.GetErrorMessage(), QString());
        CTrcLogger::Log(3, "CExportXml::ExportCalendar(): %s", e.GetErrorMessage().toUtf8().constData());
        return false;
    }
    std::vector<CSolucaoHorario*> lista;
    for (const auto& s : semanas)
        lista.push_back(s.get());

    std::vector<BugData> novos = erros;
    const bool feito = Exporta(caminho, RaizEventos, [&](ContextoExportXml& contexto) {
        contexto.semanas = &lista;
        for (CSolucaoHorario* semana : lista) {
            // Only the term changes from week to week; the day names and time slots in the context
            // stay those of the current term.
            contexto.epoca = semana->GetEpoca();
            for (const TurmaHorario* turma : semana->GetTurmas())
                ExportaTurma(contexto, turma, novos);
        }
    });
    if (feito)
        erros = std::move(novos);
    return feito;
}

// The commands' sequences ------------------------------------------------------------------------

bool CExport2Xml::ExportaDigitalis(const QString& caminho, std::vector<BugData>& erros,
                                   const std::function<bool()>& recarrega) {
    // The data checks come first because they need no reloading; the second box here follows
    // whatever CheckXmlCodes has shown itself.
    if (!CheckXmlCodes()) {
        ShowErrorBox(
            QStringLiteral("Não é possivel exportar os horários para o sistema SiGES-DIGITALIS porque ainda "
                           "não foi realizada a importação correspondente para a época corrente!"),
            QString(), QString());
        return false;
    }
    if (!CheckDiasSemana()) {
        ShowErrorBox(FormatoDias(QStringLiteral("o sistema SiGES-DIGITALIS")), QString(), QString());
        return false;
    }
    // The order matters: CheckSlotDuration tests the limits on the periods just read. Both report
    // for themselves, so no box is added.
    if (!ReadTimeSlots() || !CheckSlotDuration())
        return false;
    // An empty function means there is nothing to reload. When given, it runs after the checks and
    // before the walk, so the document is built from the reloaded data; false from it ends the
    // export.
    if (recarrega && !recarrega())
        return false;
    return m_bComProfessores ? ExportListagemAulas(caminho, erros) : ExportListagemEventos(caminho, erros);
}

// Differs from the other sequence in skipping CheckSlotDuration, in offering the calendar, and in
// ending with the events document whichever constructor was used.
bool CExport2Xml::ExportaNonio(const QString& caminho, bool calendario, std::vector<BugData>& erros,
                               const std::function<bool()>& recarrega) {
    if (!CheckXmlCodes())
        return false;
    if (!CheckDiasSemana()) {
        ShowErrorBox(FormatoDias(QStringLiteral("a plataforma NONIO")), QString(), QString());
        return false;
    }
    if (!ReadTimeSlots())
        return false;
    // Branches off before `recarrega`, since the calendar loads its weeks from the database into
    // its own solutions.
    if (calendario)
        return ExportCalendar(caminho, erros);
    if (recarrega && !recarrega())
        return false;
    return ExportListagemEventos(caminho, erros);
}
