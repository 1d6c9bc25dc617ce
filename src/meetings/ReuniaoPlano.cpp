/*
 * Holds the content of a meeting plan and moves it between the store, the database, the window and
 * the exports. NovaReuniao and AbreReuniao are the two ways in: both attach the plan to a store
 * through Liga, then fill the hypotheses, either by grouping classes or from saved rows.
 * GuardaHipotese writes one hypothesis back under the configuration's id, which is the key
 * CarregaHipotese reads by. The queries, the CSV export and the print list go through GetHipotese,
 * which turns a bad index into null. The hypotheses and the print list hold pointers to the
 * store's classes, and Detem reports these to the store.
 */
#include "meetings/ReuniaoPlano.h"

#include "db/tables/ReuniaoDiasSet.h"
#include "db/tables/ReuniaoHorasSet.h"
#include "db/tables/ReunioesSet.h"
#include "meetings/DatasReuniao.h"
#include "model/Epoca.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TextoCsv.h"
#include "store/TabHora.h"
#include "store/TextoExportacao.h"

#include <QFileInfo>

#include <algorithm>

// Gives 0 without a store or a term. The number is part of the key in the queries and saved rows
// here.
int CReuniaoPlano::NumEpoca() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca ? epoca->GetNumEpoca() : 0;
}

// A plan attached again to the same store keeps its registration; another store replaces it, and a
// null store ends it. The callback captures this plan's address, so the plan must stay where it is
// while registered.
void CReuniaoPlano::Liga(TabHora* tabHora) {
    if (tabHora != m_pTabHora || !m_pAberto)
        m_pAberto = tabHora ? std::make_unique<CJanelasDetentoras::Registo>(
                                  tabHora->GetJanelasDetentoras(), CJanelasDetentoras::PlanoReunioes,
                                  [this](const TemHorario* horario) { return Detem(horario); })
                            : nullptr;
    m_pTabHora = tabHora;
}

// A null pointer or a timetable that is not a class's fails the cast and is not held.
bool CReuniaoPlano::Detem(const TemHorario* horario) const {
    const auto* turma = dynamic_cast<const TurmaHorario*>(horario);
    if (!turma)
        return false;
    for (const CReuniaoGrupos& hipotese : m_Hipoteses)
        for (const CReuniaoGrupo& grupo : hipotese.GetGrupos())
            if (grupo.Contem(turma))
                return true;
    // The print list is searched too because it is rebuilt only by ListaTurmas: after the
    // hypotheses change it may still point to classes that none of them names.
    return std::any_of(m_ListaTurmas.begin(), m_ListaTurmas.end(),
                       [turma](const CTurmaGrupo& t) { return t.turma == turma; });
}

// The room timetables are tried before the school's room records. The result is the name the store
// keeps, not the text passed in.
QString CReuniaoPlano::SalaExistente(const QString& sala) const {
    if (!m_pTabHora || sala.trimmed().isEmpty())
        return QString();
    if (const SalaHorario* horario = m_pTabHora->GetSalaHorario(sala))
        return horario->GetNome();
    const Sala* registo = m_pTabHora->GetSala(sala);
    return registo ? registo->GetSigla() : QString();
}

// The blank entry is there even without a store or a solution, so the list always offers the
// choice of no room.
void CReuniaoPlano::CarregaSalas() {
    m_Salas = QStringList{QStringLiteral(" ")};
    const CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    if (!solucao)
        return;
    const TEpoca* epoca = m_pTabHora->GetEpoca();
    for (const SalaHorario* sala : solucao->GetSalas()) {
        if (sala->GetSala() && sala->GetSala()->IsActiveInEpoca(epoca))
            m_Salas << sala->GetNome();
    }
}

// The order matters: Liga sets the store that the loading steps read, and the days must be in
// m_Dias before Agrupa receives its address.
void CReuniaoPlano::NovaReuniao(TabHora* tabHora, const std::vector<TurmaHorario*>& turmas,
                                const std::vector<ProfessorHorario*>& volantes,
                                const CReuniaoDiaData& configuracao, const CReuniaoGrupos::Sorteio& sorteio) {
    Liga(tabHora);
    m_Configuracao = configuracao;
    m_TurmasEmFalta.clear();
    CarregaSalas();
    CarregaDias(configuracao.m_IDDia);
    m_Hipoteses.clear();
    m_Hipoteses.emplace_back();
    m_Hipoteses[0].Agrupa(turmas, volantes, tabHora ? tabHora->GetEpoca() : nullptr, &m_Dias);
    // Both copies are taken before any shaking, so hypotheses 2 and 3 each start from the grouping
    // of hypothesis 1, and the 20 moves do not build on the 10.
    m_Hipoteses.push_back(m_Hipoteses[0]);
    m_Hipoteses.push_back(m_Hipoteses[0]);
    m_Hipoteses[1].Baralha(10, sorteio);
    m_Hipoteses[2].Baralha(20, sorteio);
}

// The list of missing classes must be emptied before CarregaHipotese, which only adds to it;
// otherwise GetAviso would name classes of a plan opened earlier.
void CReuniaoPlano::AbreReuniao(TabHora* tabHora, const CReuniaoDiaData& configuracao) {
    Liga(tabHora);
    m_Configuracao = configuracao;
    m_TurmasEmFalta.clear();
    m_Hipoteses.clear();
    m_Hipoteses.emplace_back();
    CarregaHipotese(configuracao.m_IDDia, m_Hipoteses[0]);
    CarregaSalas();
}

// One query reads the days whose IDPai is the configuration, then one more per day reads its
// hours. Without a store the list is left empty.
void CReuniaoPlano::CarregaDias(int idConfiguracao) {
    m_Dias.clear();
    if (!m_pTabHora)
        return;
    try {
        CReuniaoDiasSet dias(m_pTabHora->GetDatabase());
        dias.SetFilter(QStringLiteral("NumEpoca=? AND IDPai=?"), {NumEpoca(), idConfiguracao});
        dias.SetSort(QStringLiteral("IDDia"));
        dias.Open();
        for (; !dias.IsEof(); dias.MoveNext()) {
            CReuniaoDiaData dia(dias);
            CReuniaoHorasSet horas(m_pTabHora->GetDatabase());
            // The day's own key selects its hours, and sorting by IDHora adds them in the order of
            // their number.
            horas.SetFilter(QStringLiteral("NumEpoca=? AND IDDia=?"), {dia.m_NumEpoca, dia.m_IDDia});
            horas.SetSort(QStringLiteral("IDHora"));
            horas.Open();
            for (; !horas.IsEof(); horas.MoveNext())
                dia.AddHora(CReuniaoHoraData(horas.m_NumEpoca, horas.m_IDDia, horas.m_IDHora,
                                             DatasReuniao::HoraDeMinutos(horas.m_Hora)));
            // The day is added after its hours, so a day whose hours fail to load is left out
            // rather than kept with part of them.
            m_Dias.push_back(dia);
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
    }
}

void CReuniaoPlano::CarregaHipotese(int idConfiguracao, CReuniaoGrupos& hipotese) {
    if (!m_pTabHora)
        return;
    try {
        CReunioesSet rs(m_pTabHora->GetDatabase());
        rs.SetFilter(QStringLiteral("NumEpoca=? AND IDReuniao=?"), {NumEpoca(), idConfiguracao});
        rs.SetSort(QStringLiteral("IDGrupo"));
        rs.Open();
        for (; !rs.IsEof(); rs.MoveNext()) {
            const QString sigla = COrvoRecordset::Texto(rs.m_Turma);
            // The saved row knows its class by sigla alone, so the pointer is looked up again on
            // each load.
            TurmaHorario* turma = m_pTabHora->GetTurmaHorarioEmUso(sigla);
            if (!turma) {
                // A sigla that occurs in several rows is listed once in the warning.
                if (!m_TurmasEmFalta.contains(sigla))
                    m_TurmasEmFalta << sigla;
                continue;
            }
            const QString sala = COrvoRecordset::Texto(rs.m_Sala);
            if (CReuniaoGrupo* grupo = hipotese.GetGrupo(rs.m_IDGrupo)) {
                grupo->AddTurma(turma);
                // A row without a room leaves the class with whatever AddTurma gave it.
                if (!sala.isEmpty())
                    grupo->SetSala(turma, sala);
            } else {
                CReuniaoGrupo novo(turma);
                // The group's date comes from the row that creates it; the dates of rows joining
                // an existing group are not read. GuardaHipotese writes the same date in all rows
                // of a group.
                novo.SetData(rs.m_Data);
                novo.SetSala(turma, sala);
                hipotese.AddGrupo(novo);
            }
        }
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
    }
}

// Deletes the configuration's rows and inserts one per class: a group of three classes becomes
// three rows with the same IDGrupo and date. Both steps run inside one transaction, so that a
// failed insert does not cost the user the old plan.
bool CReuniaoPlano::GuardaHipotese(int indice) {
    const CReuniaoGrupos* hipotese = GetHipotese(indice);
    if (!hipotese || !m_pTabHora)
        return false;
    // Must come before the transaction, since the DELETE would otherwise empty the saved plan with
    // nothing to put in its place.
    if (hipotese->GetNumTurmas() == 0)
        return true;
    const int numEpoca = NumEpoca();
    const int id = m_Configuracao.m_IDDia;
    return m_pTabHora->ExecutaTransaccao([&] {
        m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Reunioes WHERE NumEpoca=? AND IDReuniao=?"),
                               {numEpoca, id});
        CReunioesSet rs(m_pTabHora->GetDatabase());
        for (int g = 0; g < hipotese->GetNumGrupos(); ++g) {
            const CReuniaoGrupo& grupo = *hipotese->GetGrupo(g);
            for (const CReuniaoGrupo::Entrada& e : grupo.GetEntradas()) {
                rs.AddNew();
                rs.m_NumEpoca = numEpoca;
                rs.m_IDReuniao = id;
                // The group's position from 0 serves as its id, and the sort in CarregaHipotese
                // follows it.
                rs.m_IDGrupo = g;
                rs.m_Turma = e.turma->GetNome();
                rs.m_Data = grupo.GetData();
                // Room texts are checked here, at saving; SetSala of this class passes them on as
                // they are.
                rs.m_Sala = SalaExistente(e.sala);
                rs.Update();
            }
        }
        return true;
    });
}

// Also true when there is no hypothesis at all, as in a plan just constructed.
bool CReuniaoPlano::IsVazio() const {
    return std::none_of(m_Hipoteses.begin(), m_Hipoteses.end(),
                        [](const CReuniaoGrupos& h) { return h.GetNumTurmas() > 0; });
}

// Both sentences appear, on separate lines, when every class of a saved plan is gone. The two
// texts go to a single arg call, so a "%2" inside the plan's name is not taken for a place to
// fill.
QString CReuniaoPlano::GetAviso() const {
    QStringList frases;
    if (!m_TurmasEmFalta.isEmpty())
        frases << QStringLiteral("O plano de reuniões '%1' tem turmas que já não existem na época e que não "
                                 "são mostradas: %2.")
                      .arg(m_Configuracao.m_Nome, m_TurmasEmFalta.join(QStringLiteral(", ")));
    if (IsVazio())
        frases << QStringLiteral("O plano de reuniões '%1' não tem nenhuma turma: não há nada para mostrar.")
                      .arg(m_Configuracao.m_Nome);
    return frases.join(QLatin1Char('\n'));
}

// Each group line has as many fields as the column line: the group's number, a class and room pair
// for each place in the largest group, and the date. With at most 3 classes in a group that is 1 +
// 6 + 1 = 8 fields. An index that names no hypothesis gives a text without lines.
CTextoExportacao CReuniaoPlano::Csv(int indice, const QString& nome) const {
    CTextoExportacao texto(nome);
    const CReuniaoGrupos* hipotese = GetHipotese(indice);
    if (!hipotese)
        return texto;
    texto.Linha(TextoCsv::Campo(m_Configuracao.m_Nome));
    // Indexes count from 0 in the code and from 1 in the text, for the hypothesis here and for the
    // groups below.
    texto.Linha(QStringLiteral("Hipótese: %1").arg(indice + 1));
    const int colunas = hipotese->GetMaxTurmas();
    QStringList cabecalho{QStringLiteral("Grupos")};
    for (int k = 0; k < colunas; ++k)
        cabecalho << QStringLiteral("Turma") << QStringLiteral("Sala");
    cabecalho << QStringLiteral("Data");
    texto.Linha(TextoCsv::TextoLinha(cabecalho));
    for (int g = 0; g < hipotese->GetNumGrupos(); ++g) {
        const CReuniaoGrupo& grupo = *hipotese->GetGrupo(g);
        QStringList linha{QString::number(g + 1)};
        for (int k = 0; k < colunas; ++k) {
            // Smaller groups are filled up with empty pairs, which keeps the date in the last
            // column.
            if (k < grupo.GetNumTurmas())
                linha << grupo.GetTurma(k)->GetNome() << grupo.GetSala(k);
            else
                linha << QString() << QString();
        }
        linha << hipotese->GetDataTexto(g);
        texto.Linha(TextoCsv::TextoLinha(linha));
    }
    return texto;
}

QByteArray CReuniaoPlano::ExportCsv(int indice) const {
    return Csv(indice, QString()).GetBytes();
}

// The text is given the file name with its ending already completed. The warning about replaced
// characters comes after the write has succeeded, so a failed export does not also report on its
// content.
bool CReuniaoPlano::ExportaCsv(const QString& caminho, int indice) const {
    const CTextoExportacao texto = Csv(indice, QFileInfo(TextoCsv::NomeCsv(caminho)).fileName());
    if (!TextoCsv::GravaFicheiro(caminho, texto.GetBytes()))
        return false;
    // As the platforms' exports do: a character written as "?" is said.
    CTextoExportacao::MostraAvisoSubstituicoes({texto});
    return true;
}

// The list is emptied first, so a bad index leaves it empty instead of showing the classes of an
// earlier call. Entries keep positions, not copies of the group, and go stale once the hypothesis
// is regrouped; list again before printing.
void CReuniaoPlano::ListaTurmas(int indice) {
    m_ListaTurmas.clear();
    const CReuniaoGrupos* hipotese = GetHipotese(indice);
    if (!hipotese)
        return;
    for (int g = 0; g < hipotese->GetNumGrupos(); ++g) {
        const CReuniaoGrupo& grupo = *hipotese->GetGrupo(g);
        for (int t = 0; t < grupo.GetNumTurmas(); ++t)
            m_ListaTurmas.push_back(CTurmaGrupo{grupo.GetTurma(t), t, g});
    }
    // QString's < compares character codes, not numbers or local spelling rules: "10A" comes
    // before "9A".
    std::stable_sort(
        m_ListaTurmas.begin(), m_ListaTurmas.end(),
        [](const CTurmaGrupo& a, const CTurmaGrupo& b) { return a.turma->GetNome() < b.turma->GetNome(); });
}

// The pointer leads into m_Hipoteses, so it must not be kept across NovaReuniao or AbreReuniao,
// which clear and refill that vector.
CReuniaoGrupos* CReuniaoPlano::GetHipotese(int i) {
    if (i < 0 || i >= GetNumHipoteses())
        return nullptr;
    return &m_Hipoteses[static_cast<size_t>(i)];
}

// The same check for const callers, among them the export, the saving and the queries below.
const CReuniaoGrupos* CReuniaoPlano::GetHipotese(int i) const {
    if (i < 0 || i >= GetNumHipoteses())
        return nullptr;
    return &m_Hipoteses[static_cast<size_t>(i)];
}

// The hypothesis index is checked here; the group index is left to the hypothesis, as in the other
// queries that take a group.
const CReuniaoGrupo* CReuniaoPlano::GetGrupo(int hipotese, int grupo) const {
    const CReuniaoGrupos* h = GetHipotese(hipotese);
    return h ? h->GetGrupo(grupo) : nullptr;
}

int CReuniaoPlano::GetNumGrupos(int hipotese) const {
    const CReuniaoGrupos* h = GetHipotese(hipotese);
    return h ? h->GetNumGrupos() : 0;
}

QString CReuniaoPlano::GetDataTexto(int hipotese, int grupo) const {
    const CReuniaoGrupos* h = GetHipotese(hipotese);
    return h ? h->GetDataTexto(grupo) : QStringLiteral("Data inexistente");
}

QString CReuniaoPlano::GetSala(int hipotese, int grupo, const TurmaHorario* turma) const {
    const CReuniaoGrupos* h = GetHipotese(hipotese);
    return h ? h->GetSala(grupo, turma) : QString();
}

// An index that names no hypothesis changes nothing and is not reported to the caller.
void CReuniaoPlano::SetSala(int hipotese, int grupo, int posicao, const QString& sala) {
    if (CReuniaoGrupos* h = GetHipotese(hipotese))
        h->SetSala(grupo, posicao, sala);
}

int CReuniaoPlano::GetMaxTurmas(int hipotese) const {
    const CReuniaoGrupos* h = GetHipotese(hipotese);
    return h ? h->GetMaxTurmas() : 0;
}

int CReuniaoPlano::GetNumTurmas(int hipotese) const {
    const CReuniaoGrupos* h = GetHipotese(hipotese);
    return h ? h->GetNumTurmas() : 0;
}

// Hypotheses with largest groups of 4, 5 and 3 classes give 5, so a width based on it fits
// whichever one is shown.
int CReuniaoPlano::GetMaxTurmasTodas() const {
    int maior = 0;
    for (const CReuniaoGrupos& h : m_Hipoteses)
        maior = std::max(maior, h.GetMaxTurmas());
    return maior;
}
