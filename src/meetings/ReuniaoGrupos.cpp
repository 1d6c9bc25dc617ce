/*
 * Spreads classes over groups so that the members of a group can meet at the same time, and gives
 * the groups dates. Agrupa makes a first plan by first fit, and Baralha then varies it at random.
 * Both end by handing undated groups to AtribuiData, which looks at the dates already held.
 * Meeting times are numbered from 0 through all the days in sequence, and GetDataReuniao and
 * GetIndiceReuniao convert between that number and a date. The days are only pointed to, so they
 * must outlive their use here.
 */
#include "meetings/ReuniaoGrupos.h"

#include "meetings/DatasReuniao.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// The group index that a 32-bit draw gives among g groups.
size_t IndiceSorteado(std::uint32_t valor, size_t g) {
    // The product is below g x 2^32, so the index stays under g. With 5 groups, a draw of 2^31
    // gives 2.5, cut to 2. The 64-bit type keeps the product from overflowing.
    return static_cast<size_t>((static_cast<std::uint64_t>(valor) * g) >> 32);
}

} // namespace

CReuniaoGrupos::Sorteio CReuniaoGrupos::SorteioSistema() {
    return [] { return std::optional<std::uint32_t>(QRandomGenerator::system()->generate()); };
}

void CReuniaoGrupos::Agrupa(const std::vector<TurmaHorario*>& turmas,
                            const std::vector<ProfessorHorario*>& volantes, const TEpoca* epoca,
                            const std::vector<CReuniaoDiaData>* dias) {
    // Set first, because the dating below reads the days through this member.
    m_pDias = dias;

    // Candidates in descending order of related classes; equal counts keep the given order.
    std::vector<TurmaHorario*> candidatas;
    for (TurmaHorario* turma : turmas) {
        const Turma* registo = turma->GetTurma();
        if (!registo || !registo->IsActiveInEpoca(epoca) || turma->GetDiscAtribs().empty())
            continue;
        // The count read next and in the search comes from this call, so it must run before the
        // class is placed.
        turma->BuildTurmasRelacionadas(turmas, volantes);
        const int n = turma->GetNumTurmasRelacionadas();
        // Stops at the first strictly smaller count: counts arriving as 3, 5, 3 end as 5, 3, 3,
        // with the two threes in their given order.
        const auto antes = std::find_if(candidatas.begin(), candidatas.end(), [n](const TurmaHorario* c) {
            return c->GetNumTurmasRelacionadas() < n;
        });
        candidatas.insert(antes, turma);
    }

    for (TurmaHorario* x : candidatas) {
        // First fit: a group qualifies only if the class conflicts with none of its members. With
        // no such group, the class opens a new one.
        const auto livre = std::find_if(m_Grupos.begin(), m_Grupos.end(), [x](const CReuniaoGrupo& g) {
            return std::none_of(g.GetEntradas().begin(), g.GetEntradas().end(),
                                [x](const CReuniaoGrupo::Entrada& e) { return x->ConflituaCom(e.turma); });
        });
        const int ordem = x->GetOrdem();
        if (livre != m_Grupos.end()) {
            // Meeting orders count from 1 and meeting times from 0, hence the minus 1. An order of
            // 0 leaves the date alone.
            livre->AddTurma(x);
            if (ordem > 0)
                livre->SetData(GetDataReuniao(ordem - 1));
        } else {
            CReuniaoGrupo novo;
            if (ordem > 0)
                novo.SetData(GetDataReuniao(ordem - 1));
            novo.AddTurma(x);
            m_Grupos.push_back(novo);
        }
    }

    // Dated groups to the front, then the free meeting times for the others.
    for (size_t j = 0; j < m_Grupos.size(); ++j) {
        // The rotation moves group j to the front and shifts those before it by one, so undated
        // groups keep their relative order: A, B dated, C, D dated becomes D, B, A, C. A then gets
        // a free time before C does.
        if (m_Grupos[j].GetData().GetOleDate() > 0.0)
            std::rotate(m_Grupos.begin(), m_Grupos.begin() + static_cast<std::ptrdiff_t>(j),
                        m_Grupos.begin() + static_cast<std::ptrdiff_t>(j) + 1);
    }
    // Each date given is already in m_Grupos when the next call looks for taken times, so two
    // groups do not get the same free one.
    for (CReuniaoGrupo& g : m_Grupos) {
        if (g.GetData().GetOleDate() == 0.0)
            AtribuiData(g);
    }

    // In order of date, undated groups first.
    std::stable_sort(m_Grupos.begin(), m_Grupos.end(), [](const CReuniaoGrupo& a, const CReuniaoGrupo& b) {
        const bool da = DatasReuniao::TemData(a.GetData());
        const bool db = DatasReuniao::TemData(b.GetData());
        // Two undated groups compare as equal, and the stable sort leaves them as they were.
        if (da != db)
            return !da;
        return da && a.GetData() < b.GetData();
    });
}

void CReuniaoGrupos::Baralha(int n, const Sorteio& sorteio) {
    if (m_Grupos.empty())
        return;
    for (int m = 0; m < n; ++m) {
        // An empty source counts as a failed draw, so the second draw below is reached only with a
        // callable one.
        const std::optional<std::uint32_t> a = sorteio ? sorteio() : std::nullopt;
        if (!a)
            continue;
        const std::optional<std::uint32_t> b = sorteio();
        if (!b)
            continue;
        const size_t origem = IndiceSorteado(*a, m_Grupos.size());
        const size_t alvo = IndiceSorteado(*b, m_Grupos.size());
        // Groups are sorted by class name, so the class that moves is the one with the last name.
        TurmaHorario* x = m_Grupos[origem].GetTurma(m_Grupos[origem].GetNumTurmas() - 1);
        if (!x || x->GetOrdem() > 0)
            continue;
        // Taken out before the conflict test, so that when both indexes are the same group the
        // class is not tested against itself and can go back.
        m_Grupos[origem].RemoveTurma(x);
        if (m_Grupos[alvo].Conflitua(x))
            m_Grupos.emplace_back(x);
        else
            m_Grupos[alvo].AddTurma(x);
        // Erased only now, because an earlier erase would shift the target index. A new group goes
        // to the end and leaves this index valid. The class has been placed by then, so the list
        // is never left empty for the next draw.
        if (m_Grupos[origem].GetNumTurmas() == 0)
            m_Grupos.erase(m_Grupos.begin() + static_cast<std::ptrdiff_t>(origem));
    }

    // Single classes without a meeting order join the first earlier group they can.
    for (size_t s = m_Grupos.size(); s-- > 0;) {
        if (m_Grupos[s].GetNumTurmas() != 1)
            continue;
        TurmaHorario* x = m_Grupos[s].GetTurma(0);
        if (x->GetOrdem() != 0)
            continue;
        for (size_t t = 0; t < s; ++t) {
            if (!m_Grupos[t].Conflitua(x)) {
                m_Grupos[t].AddTurma(x);
                // The group's date goes with it, which frees its meeting time for the undated
                // groups below.
                m_Grupos.erase(m_Grupos.begin() + static_cast<std::ptrdiff_t>(s));
                break;
            }
        }
    }

    for (CReuniaoGrupo& g : m_Grupos) {
        if (g.GetData().GetOleDate() == 0.0)
            AtribuiData(g);
    }
}

void CReuniaoGrupos::AtribuiData(CReuniaoGrupo& grupo) const {
    // Positions of the meeting times already held by dated groups. The group being dated adds
    // nothing while its date is 0.0.
    std::vector<int> usadas;
    for (const CReuniaoGrupo& g : m_Grupos) {
        if (g.GetData().GetOleDate() > 0.0) {
            const int k = GetIndiceReuniao(g.GetData());
            if (k >= 0)
                usadas.push_back(k);
        }
    }
    if (!m_pDias)
        return;
    int k = 0;
    for (const CReuniaoDiaData& dia : *m_pDias) {
        CDateTime data;
        const bool datado = dia.GetData(data);
        // k also advances through the hours of undated days, to keep the numbering used by
        // GetIndiceReuniao. If the first day has 2 hours, the second day starts at 2 even when the
        // first has no readable date.
        for (int h = 0; h < dia.GetNumHoras(); ++h, ++k) {
            if (!datado || std::find(usadas.begin(), usadas.end(), k) != usadas.end())
                continue;
            grupo.SetData(data + DatasReuniao::FraccaoDia(dia.GetItemHora(h).m_Hora));
            return;
        }
    }
}

CDateTime CReuniaoGrupos::GetDataReuniao(int i) const {
    if (!m_pDias || i < 0)
        return CDateTime();
    int antes = 0;
    for (const CReuniaoDiaData& dia : *m_pDias) {
        // With days of 2 and 3 hours, i = 3 passes the first day (antes becomes 2) and falls in
        // the second, 3 < 5, at its hour 3 - 2 = 1.
        if (i < antes + dia.GetNumHoras()) {
            CDateTime data;
            if (!dia.GetData(data))
                return CDateTime();
            return data + DatasReuniao::FraccaoDia(dia.GetItemHora(i - antes).m_Hora);
        }
        antes += dia.GetNumHoras();
    }
    return CDateTime();
}

int CReuniaoGrupos::GetIndiceReuniao(const CDateTime& data) const {
    if (!m_pDias || !data.IsValid())
        return -1;
    int antes = 0;
    for (const CReuniaoDiaData& dia : *m_pDias) {
        CDateTime diaData;
        if (dia.GetData(diaData) && diaData.GetDayOfYear() == data.GetDayOfYear())
            return antes + dia.IndexOfHora(CDateTime(DatasReuniao::FraccaoDia(data)));
        antes += dia.GetNumHoras();
    }
    return -1;
}

CReuniaoGrupo* CReuniaoGrupos::GetGrupo(int i) {
    if (i < 0 || i >= GetNumGrupos())
        return nullptr;
    // The pointer leads into the vector, so it must not be kept across a call that adds, removes
    // or reorders groups.
    return &m_Grupos[static_cast<size_t>(i)];
}

const CReuniaoGrupo* CReuniaoGrupos::GetGrupo(int i) const {
    if (i < 0 || i >= GetNumGrupos())
        return nullptr;
    return &m_Grupos[static_cast<size_t>(i)];
}

CDateTime CReuniaoGrupos::GetData(int i) const {
    const CReuniaoGrupo* g = GetGrupo(i);
    return g ? g->GetData() : CDateTime();
}

QString CReuniaoGrupos::GetDataTexto(int i) const {
    const CReuniaoGrupo* g = GetGrupo(i);
    if (!g || !DatasReuniao::TemData(g->GetData()))
        return QStringLiteral("Data inexistente");
    return g->GetData().Format(QStringLiteral("%d-%m-%Y %H:%M"));
}

int CReuniaoGrupos::GetMaxTurmas() const {
    int maior = 0;
    for (const CReuniaoGrupo& g : m_Grupos)
        maior = std::max(maior, g.GetNumTurmas());
    return maior;
}

int CReuniaoGrupos::GetNumTurmas() const {
    int total = 0;
    for (const CReuniaoGrupo& g : m_Grupos)
        total += g.GetNumTurmas();
    return total;
}

void CReuniaoGrupos::SetSala(int grupo, const TurmaHorario* turma, const QString& sala) {
    if (CReuniaoGrupo* g = GetGrupo(grupo))
        g->SetSala(turma, sala);
}

void CReuniaoGrupos::SetSala(int grupo, int posicao, const QString& sala) {
    if (CReuniaoGrupo* g = GetGrupo(grupo))
        g->SetSala(posicao, sala);
}

QString CReuniaoGrupos::GetSala(int grupo, const TurmaHorario* turma) const {
    const CReuniaoGrupo* g = GetGrupo(grupo);
    return g ? g->GetSala(turma) : QString();
}
