/*
 * Builds the lookup tables shared by a timetable search and holds its population of candidates.
 * The constructor takes solution and term, numbers modules, teachers and classes, and derives flat
 * tables from them; the candidates come last, bound to this object. Nearly all tables follow one
 * module numbering, the solution's free modules first and then the fixed ones, so an entry for a
 * null module must be kept or its table emptied. The later methods answer two costs for a
 * candidate from those tables: spacing violations, as overlap between blocks and widened zones,
 * and proximity, as distance between related blocks that lie too far apart.
 */
#include "optim/candidato/HorarioModulosPop.h"

#include "model/Dia.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TemHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/ParamOptimizacao.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace {

// Returned by reference from GetRelacoes for an index out of range, so callers can iterate without
// a null test.
const std::vector<CRelacaoModulo> SemRelacoes;

} // namespace

// The order of the build steps matters: the later tables read numbers, teacher indices and
// identity keys that the earlier steps store in the model objects. CriaSalas needs the grids, and
// CriaListasModulos needs the class keys and the teacher indices.
CHorarioModulosPop::CHorarioModulosPop(int count, TabHora* tabHora) {
    m_pSolucao = tabHora ? tabHora->GetSolucao() : nullptr;
    // Past this test tabHora is non-null too, since a null one gives a null solution; the lines
    // below rely on it.
    if (!m_pSolucao)
        throw std::invalid_argument("CHorarioModulosPop: sem solução");
    m_NumModulos = static_cast<int>(m_pSolucao->GetModulos().size());
    if (const TEpoca* epoca = m_pSolucao->GetEpoca())
        m_NumHorasMarcadas = epoca->GetNumHorasMarcadas();
    // The grid's shape comes from tabHora's term, while the marked hours come from the solution's.
    // CriaGrelhas compares the two shapes before it builds anything.
    if (const TEpoca* epoca = tabHora->GetEpoca()) {
        m_Dias = epoca->GetNumero_Dias();
        m_Horas = epoca->GetNumero_Horas();
        m_InicioAlmoco = epoca->GetInicio_Almoco();
        m_FimAlmoco = epoca->GetFim_Almoco();
    }
    CarregaPesos(tabHora);
    // With no candidates asked for, the per-module tables stay empty, and CheckModulo and
    // AproximacaoModulo then throw for every module index.
    if (count > 0) {
        NumeraModulos();
        IndexaProfessores();
        IndexaTurmas();
        CriaEspacamentos();
        CriaAproximacoes();
        AtribuiChavesIdentidade();
        CriaGrelhas();
        CriaSalas();
        CriaListasModulos();
    }
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size. Reserving up front also keeps the candidates from moving while they are built.
    m_Candidatos.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        m_Candidatos.emplace_back(this, i);
    // Taken from a finished candidate, so it has to follow the loop above; without candidates the
    // table is left as it was.
    if (!m_Candidatos.empty())
        m_TabelaDias = CriaTabelaDias(m_Candidatos.front());
}

CHorarioModulosPop::~CHorarioModulosPop() = default;

// Stores one weight per criterion, narrowed to 16 bits: a weight must lie between -32768 and 32767
// to keep its value.
void CHorarioModulosPop::CarregaPesos(const TabHora* tabHora) {
    const ParamOptimizacao& param = tabHora->GetParametros();
    for (int i = 0; i < CHorarioModulos::NumCriterios; ++i)
        m_Pesos[static_cast<size_t>(i)] =
            static_cast<std::int16_t>(CriterioCusto::GetPesoCandidato(param, i));
}

// Gives free modules the numbers 0 to m_NumModulos - 1 and lets the fixed ones carry on from
// there. ModuloDoIndice reverses this numbering, so both must walk the two lists in the same
// order.
void CHorarioModulosPop::NumeraModulos() {
    int i = 0;
    for (Modulo* modulo : m_pSolucao->GetModulos()) {
        modulo->AddChaveProfessores(i);
        modulo->AddChaveTurma(i);
        ++i;
    }
    for (Modulo* modulo : m_pSolucao->GetModulosFixos()) {
        modulo->AddChaveProfessores(i);
        modulo->AddChaveTurma(i);
        ++i;
    }
}

// A teacher's index is the position in GetProfessores. CriaGrelhas fills the teacher rows in that
// same order, so an index read from a module selects the right row.
void CHorarioModulosPop::IndexaProfessores() {
    int i = 0;
    for (ProfessorHorario* professor : m_pSolucao->GetProfessores()) {
        professor->RecalcModulos(i);
        // Modules whose teachers were never told of them (a solution built
        // without registering them) still learn their teachers' indices; a
        // composite takes an index only from a teacher of one of its members.
        for (const auto* lista : {&m_pSolucao->GetModulos(), &m_pSolucao->GetModulosFixos()}) {
            for (Modulo* modulo : *lista) {
                if (modulo->TemProfessor(professor))
                    modulo->AddIndiceProfessor(i, professor);
            }
        }
        ++i;
    }
}

// A class's index is its position in GetTurmas, the order in which CriaGrelhas lays out the class
// rows and AtribuiChavesIdentidade lists the option modules.
void CHorarioModulosPop::IndexaTurmas() {
    int i = 0;
    for (TurmaHorario* turma : m_pSolucao->GetTurmas())
        turma->SetModulosDia(i++);
}

// Gives each module a row of its spacing rules, sorted by partner index. A null partner ends a
// module's list of relations.
void CHorarioModulosPop::CriaEspacamentos() {
    const int total = m_NumModulos + static_cast<int>(m_pSolucao->GetModulosFixos().size());
    m_Espacamentos.assign(static_cast<size_t>(total), {});
    const auto preenche = [this](std::vector<CEspacamento>& linha, const Modulo* modulo) {
        for (int k = 0;; ++k) {
            Modulo* parceiro = modulo->GetRelacionado(k);
            if (!parceiro)
                break;
            int dias = 0;
            int horas = 0;
            modulo->GetRelacao(k, dias, horas);
            if (dias == -1)
                continue; // a proximity rule
            // A negative index means the partner is in neither list of the solution, so there is
            // no position to measure against.
            const int p = m_pSolucao->GetIndiceModulo(parceiro);
            if (p < 0)
                continue;
            // Inserts before the first larger partner, so rules with the same partner stay in the
            // order they were read: partners 7, 3, 5, 3 end up as 3, 3, 5, 7.
            auto it = std::find_if(linha.begin(), linha.end(),
                                   [p](const CEspacamento& e) { return e.parceiro > p; });
            linha.insert(it, CEspacamento{p, dias, horas});
        }
    };
    size_t i = 0;
    for (const Modulo* modulo : m_pSolucao->GetModulos())
        preenche(m_Espacamentos[i++], modulo);
    for (const Modulo* modulo : m_pSolucao->GetModulosFixos())
        preenche(m_Espacamentos[i++], modulo);
}

// Keeps all relations of each module, spacing ones included, and works out for each module with a
// proximity rule the set of modules whose count its position can change. AproximacaoModulo sums
// over that set instead of over all modules.
void CHorarioModulosPop::CriaAproximacoes() {
    // The partners of every module, as the solution's builder linked them from the spacing rules.
    const int total = m_NumModulos + static_cast<int>(m_pSolucao->GetModulosFixos().size());
    m_Relacoes.assign(static_cast<size_t>(total), {});
    m_Alcance.assign(static_cast<size_t>(total), {});
    m_ComAproximacao.clear();
    for (int i = 0; i < total; ++i) {
        const Modulo* modulo = ModuloDoIndice(i);
        for (int k = 0; modulo; ++k) {
            Modulo* parceiro = modulo->GetRelacionado(k);
            if (!parceiro)
                break;
            int dias = 0;
            int horas = 0;
            modulo->GetRelacao(k, dias, horas);
            const int p = m_pSolucao->GetIndiceModulo(parceiro);
            // A partner set aside (in neither list) is never placed: it counts nothing.
            if (p >= 0)
                m_Relacoes[static_cast<size_t>(i)].push_back(CRelacaoModulo{p, dias, horas});
        }
    }
    // Only modules with a proximity partner count anything, and only their positions change a
    // count: such a module's position reaches its own count, its partners' and theirs.
    for (int i = 0; i < total; ++i) {
        const auto& relacoes = m_Relacoes[static_cast<size_t>(i)];
        // A day value of -1 marks a proximity rule. Modules without one keep an empty reach, which
        // AproximacaoModulo takes as a count of 0.
        if (std::none_of(relacoes.begin(), relacoes.end(),
                         [](const CRelacaoModulo& r) { return r.espacoDias == -1; }))
            continue;
        m_ComAproximacao.push_back(i);
        auto& alcance = m_Alcance[static_cast<size_t>(i)];
        alcance.push_back(i);
        for (const CRelacaoModulo& r : relacoes) {
            alcance.push_back(r.parceiro);
            for (const CRelacaoModulo& r2 : m_Relacoes[static_cast<size_t>(r.parceiro)])
                alcance.push_back(r2.parceiro);
        }
        // The same module can be reached by several routes, such as i itself as a partner's
        // partner. A repeated entry would be added more than once by SomaAproximacao, so repeats
        // are dropped after sorting.
        std::sort(alcance.begin(), alcance.end());
        alcance.erase(std::unique(alcance.begin(), alcance.end()), alcance.end());
    }
}

// Turns a table index back into its module, or null when out of range. With 40 free and 5 fixed
// modules, 39 is the last free one, 40 to 44 are fixed, and 45 gives null.
Modulo* CHorarioModulosPop::ModuloDoIndice(int i) const {
    if (i < 0)
        return nullptr;
    if (i < m_NumModulos)
        return m_pSolucao->GetModulos()[static_cast<size_t>(i)];
    const auto& fixos = m_pSolucao->GetModulosFixos();
    return i - m_NumModulos < static_cast<int>(fixos.size()) ? fixos[static_cast<size_t>(i - m_NumModulos)]
                                                             : nullptr;
}

// The search compares classes and assignments by these numbers instead of by their names: each
// class timetable and assignment the solution reaches gets the number of the first one met that
// the model's own test finds equal (names bucket the candidates; the test decides).
void CHorarioModulosPop::AtribuiChavesIdentidade() {
    std::vector<TurmaHorario*> turmas;
    std::vector<DiscAtrib*> discs;
    // Objects are remembered by address, so one reached by several routes is collected once. Two
    // distinct objects that the model finds equal are both collected and meet later under one key.
    std::unordered_set<const void*> vistos;
    const auto addTurma = [&](TurmaHorario* t) {
        if (t && vistos.insert(t).second)
            turmas.push_back(t);
    };
    const auto addDisc = [&](DiscAtrib* d) {
        if (d && vistos.insert(d).second) {
            discs.push_back(d);
            // An assignment brings its class along, which may be an object the solution's own
            // class list doesn't hold.
            addTurma(d->GetTurma());
        }
    };
    for (TurmaHorario* turma : m_pSolucao->GetTurmas()) {
        addTurma(turma);
        for (DiscAtrib* disc : turma ? turma->GetDiscAtribs() : std::vector<DiscAtrib*>{})
            addDisc(disc);
    }
    m_Opcoes.clear();
    for (const auto* lista : {&m_pSolucao->GetModulos(), &m_pSolucao->GetModulosFixos()}) {
        for (Modulo* modulo : *lista) {
            // A null module gets a 0 rather than no entry, so that position i still means module
            // i.
            m_Opcoes.push_back(modulo && modulo->IsOpcao() ? 1 : 0);
            if (modulo && modulo->IsComposto()) {
                for (Modulo* membro : static_cast<ModuloComposto*>(modulo)->GetMembros()) {
                    addDisc(membro ? membro->GetDiscAtrib() : nullptr);
                    addTurma(membro ? membro->GetTurmaHorario() : nullptr);
                }
            } else if (modulo) {
                addDisc(modulo->GetDiscAtrib());
                addTurma(modulo->GetTurmaHorario());
            }
        }
    }

    // Each bucket holds one representative per key already given, so an object is compared only
    // with those. Classes A, B and a second object equal to A get keys 0, 1 and 0.
    QHash<QString, std::vector<TurmaHorario*>> turmasPorNome;
    int chave = 0;
    for (TurmaHorario* turma : turmas) {
        std::vector<TurmaHorario*>& iguais = turmasPorNome[turma->GetNome()];
        auto it = std::find_if(iguais.begin(), iguais.end(),
                               [turma](const TurmaHorario* t) { return t->IsMesmaTurma(turma); });
        if (it != iguais.end()) {
            turma->SetChaveIdentidade((*it)->GetChaveIdentidade());
        } else {
            turma->SetChaveIdentidade(chave++);
            iguais.push_back(turma);
        }
    }
    // Keys are dense, running from 0 to this count less one, so they can serve as array indices.
    m_NumChavesTurma = chave;
    QHash<QString, std::vector<DiscAtrib*>> discsPorNome;
    // Assignments are numbered from 0 again; their keys and the class keys are separate ranges and
    // can't be compared with each other.
    chave = 0;
    for (DiscAtrib* disc : discs) {
        const TurmaHorario* turma = disc->GetTurma();
        // The control character keeps the two names apart, so that "AB" with "C" and "A" with "BC"
        // don't share a bucket.
        std::vector<DiscAtrib*>& iguais =
            discsPorNome[disc->GetSiglaDisciplina() + QChar(0x1f) + (turma ? turma->GetNome() : QString())];
        auto it = std::find_if(iguais.begin(), iguais.end(),
                               [disc](const DiscAtrib* d) { return d->IsMesmaDisc(disc); });
        if (it != iguais.end()) {
            disc->SetChaveIdentidade((*it)->GetChaveIdentidade());
        } else {
            disc->SetChaveIdentidade(chave++);
            iguais.push_back(disc);
        }
    }
    m_NumChavesDisciplina = chave;
    m_ChavesDiscSimples.clear();
    m_InicioNaoLectivo.clear();
    m_Grupos.clear();
    m_PontosDia.clear();
    m_HorasPontos.clear();
    // The masks below use bits 0 to m_Horas, which fit 64 bits only while m_Horas is at most 63; a
    // larger shift would be undefined.
    const bool inicios = m_Horas >= 0 && m_Horas < 64;
    for (const auto* lista : {&m_pSolucao->GetModulos(), &m_pSolucao->GetModulosFixos()}) {
        for (const Modulo* modulo : *lista) {
            const DiscAtrib* disc = modulo && !modulo->IsComposto() ? modulo->GetDiscAtrib() : nullptr;
            m_ChavesDiscSimples.push_back(disc ? disc->GetChaveIdentidade() : -1);
            // Bit h is set when a block of this module starting at hour h has at least one
            // non-teaching hour, by the module's own count.
            std::uint64_t naoLectivo = 0;
            for (int h = 0; inicios && modulo && h <= m_Horas; ++h) {
                if (modulo->NumHorasNaoLectivas(h) > 0)
                    naoLectivo |= std::uint64_t{1} << h;
            }
            // Null modules add nothing here or to m_Grupos, and the size tests after the loop
            // detect the gap. Entries after a gap would belong to the wrong module, so the whole
            // table is emptied.
            if (inicios && modulo)
                m_InicioNaoLectivo.push_back(naoLectivo);
            if (modulo)
                m_Grupos.push_back(modulo->GetId());
            LePontosDia(modulo);
        }
    }
    // A module missing from the list leaves the answers to the modules themselves.
    if (m_InicioNaoLectivo.size() != m_ChavesDiscSimples.size())
        m_InicioNaoLectivo.clear();
    // LePontosDia adds m_Dias + 2 entries for each non-null module, so any other total means that
    // the blocks no longer line up with the module numbers.
    if (m_PontosDia.size() != m_ChavesDiscSimples.size() * (static_cast<size_t>(std::max(m_Dias, 0)) + 2)) {
        m_PontosDia.clear();
        m_HorasPontos.clear();
    }
    if (m_Grupos.size() != m_ChavesDiscSimples.size())
        m_Grupos.clear();

    const int numTurmas = static_cast<int>(m_pSolucao->GetTurmas().size());
    // List t runs from indices[t] up to, but not including, indices[t + 1], hence the leading 0.
    // If class 0 has option modules 4 and 9 and class 1 has none, indices holds 0, 2, 2 and
    // valores holds 4, 9.
    m_OpcoesTurma.indices.assign(1, 0);
    m_OpcoesTurma.valores.clear();
    for (int t = 0; t < numTurmas; ++t) {
        for (int i = 0; i < static_cast<int>(m_Opcoes.size()); ++i) {
            const Modulo* modulo = m_Opcoes[static_cast<size_t>(i)] ? ModuloDoIndice(i) : nullptr;
            bool da = false;
            // Stops at the first match, so a module that names the class more than once is listed
            // once.
            for (int j = 0; modulo && j < modulo->GetNumIdsTurma() && !da; ++j)
                da = modulo->GetIdTurma(j) == t;
            if (da)
                m_OpcoesTurma.valores.push_back(i);
        }
        m_OpcoesTurma.indices.push_back(static_cast<int>(m_OpcoesTurma.valores.size()));
    }
}

// Flattens bans and preferences into arrays, one run of m_NumCelulas cells per class, teacher or
// assignment. If the term is missing or has another shape, it leaves before setting m_NumCelulas
// and no grid is built.
void CHorarioModulosPop::CriaGrelhas() {
    const TEpoca* epoca = m_pSolucao->GetEpoca();
    // The candidates take their grid's shape from the solution's term.
    if (!epoca || epoca->GetNumero_Dias() != m_Dias || epoca->GetNumero_Horas() != m_Horas || m_Dias < 1 ||
        m_Horas < 1)
        return;
    m_NumCelulas = m_Dias * m_Horas;
    const auto preenche = [this](const TemHorario* horario, std::vector<std::uint8_t>& proib,
                                 std::vector<int>& escolha) {
        // Cells go day by day and hour by hour, so with 10 hours a day, day 2 hour 3 is at offset
        // 10 * (2 - 1) + 3 - 1 = 12 within the run. A null entry still adds its cells, free and
        // with preference 0, to keep the later runs in place.
        for (int d = 1; d <= m_Dias; ++d) {
            for (int h = 1; h <= m_Horas; ++h) {
                proib.push_back(horario && horario->IsProibida(d, h) ? 1 : 0);
                escolha.push_back(horario ? horario->GetEscolha(d, h) : 0);
            }
        }
    };
    for (const TurmaHorario* turma : m_pSolucao->GetTurmas())
        preenche(turma, m_ProibTurma, m_EscolhaTurma);
    for (const ProfessorHorario* prof : m_pSolucao->GetProfessores())
        preenche(prof, m_ProibProf, m_EscolhaProf);
    // The day masks of the same cells.
    const auto porDia = [this](const std::vector<std::uint8_t>& proib, std::vector<std::uint64_t>& dias) {
        const size_t entidades = proib.size() / static_cast<size_t>(m_NumCelulas);
        dias.assign(entidades * static_cast<size_t>(m_Dias), 0);
        for (size_t e = 0; e < entidades; ++e) {
            for (int d = 1; d <= m_Dias; ++d) {
                // One mask per entity and day, with bit h for hour h, so bit 0 stays unused. Bans
                // at hours 1 and 3 give binary 1010.
                std::uint64_t& mascara = dias[e * static_cast<size_t>(m_Dias) + static_cast<size_t>(d - 1)];
                for (int h = 1; h <= m_Horas; ++h) {
                    if (proib[Celula(static_cast<int>(e), m_Horas * (d - 1) + h - 1)])
                        mascara |= std::uint64_t{1} << h;
                }
            }
        }
    };
    // Hour 63 is the last that a 64-bit mask can hold. Longer days leave m_ProibidasDia unset and
    // the masks unbuilt.
    if (m_Horas < 64) {
        porDia(m_ProibTurma, m_ProibDiaTurma);
        porDia(m_ProibProf, m_ProibDiaProf);
        m_ProibidasDia = true;
    }

    std::unordered_map<const DiscAtrib*, int> indices;
    // Numbers an assignment at first sight. The size of m_Discs is read before AddDisc grows it,
    // so the stored number is the position that AddDisc then fills.
    const auto indice = [&](DiscAtrib* disc) {
        auto [it, novo] = indices.emplace(disc, static_cast<int>(m_Discs.size()));
        if (novo)
            AddDisc(disc);
        return it->second;
    };
    m_DiscsTurma.indices.push_back(0);
    for (const TurmaHorario* turma : m_pSolucao->GetTurmas()) {
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            if (disc)
                m_DiscsTurma.valores.push_back(indice(disc));
        }
        m_DiscsTurma.indices.push_back(static_cast<int>(m_DiscsTurma.valores.size()));
    }
    // A module's assignments as its position names them: a composite's members in order, each
    // assignment once.
    m_DiscsModulo.indices.push_back(0);
    for (const auto* lista : {&m_pSolucao->GetModulos(), &m_pSolucao->GetModulosFixos()}) {
        for (const Modulo* modulo : *lista) {
            const size_t inicio = m_DiscsModulo.valores.size();
            const auto junta = [&](DiscAtrib* disc) {
                if (!disc)
                    return;
                const int d = indice(disc);
                // The search starts at this module's own first entry: an assignment listed for an
                // earlier module must still be listed here.
                if (std::find(m_DiscsModulo.valores.begin() + static_cast<std::ptrdiff_t>(inicio),
                              m_DiscsModulo.valores.end(), d) == m_DiscsModulo.valores.end())
                    m_DiscsModulo.valores.push_back(d);
            };
            if (modulo && modulo->IsComposto()) {
                for (Modulo* membro : static_cast<const ModuloComposto*>(modulo)->GetMembros())
                    junta(membro ? membro->GetDiscAtrib() : nullptr);
            } else if (modulo) {
                junta(modulo->GetDiscAtrib());
            }
            m_DiscsModulo.indices.push_back(static_cast<int>(m_DiscsModulo.valores.size()));
        }
    }
}

// Copies each module's class ids and teacher indices into flat lists, delimited as in
// m_OpcoesTurma. Null modules get empty lists and key -1, and composites also get -1, since that
// key is for simple modules only.
void CHorarioModulosPop::CriaListasModulos() {
    m_TurmasModulo = {};
    m_ProfessoresModulo = {};
    m_ChavesTurmaSimples.clear();
    m_TurmasModulo.indices.push_back(0);
    m_ProfessoresModulo.indices.push_back(0);
    for (const auto* lista : {&m_pSolucao->GetModulos(), &m_pSolucao->GetModulosFixos()}) {
        for (const Modulo* modulo : *lista) {
            for (int k = 0; modulo && k < modulo->GetNumIdsTurma(); ++k)
                m_TurmasModulo.valores.push_back(modulo->GetIdTurma(k));
            m_TurmasModulo.indices.push_back(static_cast<int>(m_TurmasModulo.valores.size()));
            for (int k = 0; modulo && k < modulo->GetNumIndicesProfessor(); ++k)
                m_ProfessoresModulo.valores.push_back(modulo->GetIndiceProfessor(k));
            m_ProfessoresModulo.indices.push_back(static_cast<int>(m_ProfessoresModulo.valores.size()));
            const TurmaHorario* turma = modulo && !modulo->IsComposto() ? modulo->GetTurmaHorario() : nullptr;
            m_ChavesTurmaSimples.push_back(turma ? turma->GetChaveIdentidade() : -1);
        }
    }
}

// Numbers the rooms and tabulates their capacity, barred hours and type. The tables stand or fall
// together: one entry without a room, or a room listed twice, empties them all through
// CriaSalasVazias.
void CHorarioModulosPop::CriaSalas() {
    if (!TemGrelhas() || m_Horas >= 64)
        return;
    for (const SalaHorario* sala : m_pSolucao->GetSalas()) {
        if (!sala || !sala->GetSala())
            return CriaSalasVazias();
        m_Salas.push_back(sala);
        m_CapacidadeSala.push_back(sala->GetSala()->GetCapacidade());
        for (int d = 1; d <= m_Dias; ++d) {
            const Dia* dia = sala->GetGrelha() ? sala->GetGrelha()->FindDia(d) : nullptr;
            // Bit h is set when the room's grid marks hour h as reserved or the room itself bans
            // it. Room r's mask for day d is at position r * m_Dias + d - 1.
            std::uint64_t vedadas = 0;
            for (int h = 1; h <= m_Horas; ++h) {
                if ((dia && dia->IsReservada(h)) || sala->IsProibida(d, h))
                    vedadas |= std::uint64_t{1} << h;
            }
            m_VedadasSala.push_back(vedadas);
        }
    }
    // Open addressing with at least half the entries free, so that every probe ends; a room listed
    // twice leaves the candidates without room counters.
    m_BitsTabelaSalas = 1;
    while ((size_t{1} << m_BitsTabelaSalas) < 2 * m_Salas.size())
        ++m_BitsTabelaSalas;
    m_TabelaSalas.assign(size_t{1} << m_BitsTabelaSalas, {nullptr, -1});
    for (int r = 0; r < GetNumSalas(); ++r) {
        const SalaHorario* sala = m_Salas[static_cast<size_t>(r)];
        size_t k = EntradaSala(sala);
        // Walks to the next free entry, wrapping by the mask, which works because the size is a
        // power of two: after entry 15 of 16 comes entry 0.
        for (; m_TabelaSalas[k].first; k = (k + 1) & (m_TabelaSalas.size() - 1)) {
            if (m_TabelaSalas[k].first == sala)
                return CriaSalasVazias();
        }
        m_TabelaSalas[k] = {sala, r};
    }
    // List 0 holds every room, and list k + 1 the rooms of type m_TiposSala[k]. A room without a
    // type appears in list 0 only.
    m_SalasTipo.indices.assign(1, 0);
    for (int r = 0; r < GetNumSalas(); ++r)
        m_SalasTipo.valores.push_back(r);
    m_SalasTipo.indices.push_back(GetNumSalas());
    for (const SalaHorario* sala : m_Salas) {
        const TSala* tipo = sala->GetSala()->GetTipo();
        if (!tipo || std::find(m_TiposSala.begin(), m_TiposSala.end(), tipo) != m_TiposSala.end())
            continue;
        m_TiposSala.push_back(tipo);
        for (int r = 0; r < GetNumSalas(); ++r) {
            if (m_Salas[static_cast<size_t>(r)]->GetSala()->GetTipo() == tipo)
                m_SalasTipo.valores.push_back(r);
        }
        m_SalasTipo.indices.push_back(static_cast<int>(m_SalasTipo.valores.size()));
    }
    for (size_t k = 0; k + 1 < m_SalasTipo.indices.size(); ++k) {
        const auto inicio = m_SalasTipo.valores.begin() + m_SalasTipo.indices[k];
        const auto fim = m_SalasTipo.valores.begin() + m_SalasTipo.indices[k + 1];
        // Each list ends up by rising capacity, with ties in the solution's order: rooms 0, 1, 2
        // of capacity 30, 20, 30 become 1, 0, 2. A search from the front therefore meets the
        // smallest sufficient room first.
        std::stable_sort(inicio, fim, [this](int a, int b) { return GetCapacidadeSala(a) < GetCapacidadeSala(b); });
    }
}

// Puts the room tables back to empty after a partial build. GetIndiceSala tests m_TabelaSalas
// first and then answers -1 for every room.
void CHorarioModulosPop::CriaSalasVazias() {
    m_Salas.clear();
    m_TabelaSalas.clear();
    m_CapacidadeSala.clear();
    m_VedadasSala.clear();
    m_TiposSala.clear();
    m_SalasTipo = SListas{};
}

size_t CHorarioModulosPop::EntradaSala(const SalaHorario* sala) const {
    // Fibonacci hashing of the address; its top bits pick the entry.
    const auto endereco = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sala));
    // Keeps the top m_BitsTabelaSalas bits: with 4 bits the shift is 60 and the result lies
    // between 0 and 15.
    return static_cast<size_t>((endereco * 0x9E3779B97F4A7C15ULL) >> (64 - m_BitsTabelaSalas));
}

int CHorarioModulosPop::GetIndiceSala(const SalaHorario* sala) const {
    if (m_TabelaSalas.empty() || !sala)
        return -1;
    // Follows the same probe path as the insertion in CriaSalas. Reaching a free entry proves that
    // the room is absent, and the free entries guarantee an end.
    for (size_t k = EntradaSala(sala);; k = (k + 1) & (m_TabelaSalas.size() - 1)) {
        const auto& entrada = m_TabelaSalas[k];
        if (entrada.first == sala)
            return entrada.second;
        if (!entrada.first)
            return -1;
    }
}

// Appends one block of m_Dias + 2 entries for the module: a flag, then the start of each day's
// hours in m_HorasPontos, then the end of the last day.
void CHorarioModulosPop::LePontosDia(const Modulo* modulo) {
    if (!modulo || m_Dias < 1)
        return;
    const size_t base = m_PontosDia.size();
    // Filled with -1 beforehand, so a module whose points fail the test below keeps its place in
    // the table, marked as unreadable by a first entry of -1.
    m_PontosDia.resize(base + static_cast<size_t>(m_Dias) + 2, -1);
    const std::vector<QPoint>& pontos = modulo->GetPontos();
    // Day by day: the days never go back, and each lies in the term; each hour fits a byte.
    int anterior = 1;
    for (const QPoint& p : pontos) {
        if (p.x() < anterior || p.x() > m_Dias || p.y() < 0 || p.y() > 255)
            return;
        anterior = p.x();
    }
    m_PontosDia[base] = 0;
    const auto primeiro = static_cast<int>(m_HorasPontos.size());
    for (const QPoint& p : pontos)
        m_HorasPontos.push_back(static_cast<std::uint8_t>(p.y()));
    size_t k = 0;
    // Entry d is the position of the first point on day d or later, so day d runs from entry d to
    // entry d + 1. With 3 days, points (1,2), (1,3), (3,5) and primeiro 0, the block reads 0, 0,
    // 2, 2, 3, which leaves day 2 empty.
    for (int d = 1; d <= m_Dias + 1; ++d) {
        while (k < pontos.size() && pontos[k].x() < d)
            ++k;
        m_PontosDia[base + static_cast<size_t>(d)] = primeiro + static_cast<int>(k);
    }
}

// A null type means any room, which is list 0. A type that no room has gives an empty range of
// null pointers.
CHorarioModulosPop::SIndices CHorarioModulosPop::GetSalasTipo(const TSala* tipo) const {
    if (!tipo)
        return Lista(m_SalasTipo, 0);
    for (size_t k = 0; k < m_TiposSala.size(); ++k) {
        if (m_TiposSala[k] == tipo)
            return Lista(m_SalasTipo, static_cast<int>(k) + 1);
    }
    return {nullptr, nullptr};
}

// Appends the assignment and its cells to parallel arrays in the same day and hour order as the
// other grids. The returned number selects the run in each of them, so they must grow together.
int CHorarioModulosPop::AddDisc(DiscAtrib* disc) {
    m_Discs.push_back(disc);
    for (int d = 1; d <= m_Dias; ++d) {
        for (int h = 1; h <= m_Horas; ++h) {
            m_ProibBlocoDisc.push_back(disc->IsProibidoBloco(d, h, 1) ? 1 : 0);
            m_ProibDisc.push_back(disc->IsProibida(d, h) ? 1 : 0);
            m_EscolhaDisc.push_back(disc->GetEscolha(d, h));
        }
    }
    return static_cast<int>(m_Discs.size()) - 1;
}

// ---- Candidates.

CHorarioModulos* CHorarioModulosPop::GetCandidato(int i) {
    return (i >= 0 && i < GetNumCandidatos()) ? &m_Candidatos[static_cast<size_t>(i)] : nullptr;
}

// Stores a copy, provided it has as many free and fixed modules as the first candidate held; an
// empty population accepts any shape.
bool CHorarioModulosPop::AddCandidato(const CHorarioModulos& candidato) {
    if (!m_Candidatos.empty()) {
        const CHorarioModulos& primeiro = m_Candidatos.front();
        if (candidato.GetNumModulos() != primeiro.GetNumModulos() ||
            candidato.GetNumFixos() != primeiro.GetNumFixos())
            return false;
    }
    // Growing the array moves the candidates: their addresses are not kept.
    m_Candidatos.push_back(candidato);
    // The copy is tied to this population, whose tables it will use, but keeps the index it had,
    // which need not match its position here.
    m_Candidatos.back().SetPopulacao(this, candidato.GetIndice());
    return true;
}

bool CHorarioModulosPop::RemoveCandidato(int i) {
    if (i < 0 || i >= GetNumCandidatos())
        return false;
    // Later candidates move down one place, so positions and pointers to them taken earlier no
    // longer name the same candidate.
    m_Candidatos.erase(m_Candidatos.begin() + i);
    return true;
}

// Finds the candidate by address, not by content: an equal copy held elsewhere removes nothing and
// gives false.
bool CHorarioModulosPop::RemoveCandidato(const CHorarioModulos* candidato) {
    for (size_t k = 0; k < m_Candidatos.size(); ++k) {
        if (&m_Candidatos[k] == candidato)
            return RemoveCandidato(static_cast<int>(k));
    }
    return false;
}

void CHorarioModulosPop::RemoveCandidatos() {
    m_Candidatos.clear();
}

// The lookup behind the queries that take a candidate index; unlike GetCandidato, it throws when
// the index is out of range.
const CHorarioModulos& CHorarioModulosPop::Candidato(int ci) const {
    if (ci < 0 || ci >= static_cast<int>(m_Candidatos.size()))
        throw std::invalid_argument("CHorarioModulosPop: candidato inexistente");
    return m_Candidatos[static_cast<size_t>(ci)];
}

void CHorarioModulosPop::CheckModulo(int m) const {
    if (m < 0 || m >= static_cast<int>(m_Espacamentos.size()))
        throw std::invalid_argument("CHorarioModulosPop: módulo inexistente");
}

const std::vector<CRelacaoModulo>& CHorarioModulosPop::GetRelacoes(int m) const {
    if (m < 0 || m >= static_cast<int>(m_Relacoes.size()))
        return SemRelacoes;
    return m_Relacoes[static_cast<size_t>(m)];
}

// ---- Spacing rules.

int CHorarioModulosPop::GetViolacoesEspacamento(int ci, int m, int dia, int hora) {
    return GetViolacoesEspacamento(Candidato(ci), m, dia, hora);
}

int CHorarioModulosPop::GetViolacoesEspacamentoModulo(int ci, int m, int dia, int hora, bool umSentido) {
    return ViolacoesModulo(Candidato(ci), m, dia, hora, umSentido);
}

int CHorarioModulosPop::AreaEspacamento(int ci, int m1, int dia, int hora, int m2, int espacoDias,
                                        int espacoHoras) {
    return Area(Candidato(ci), m1, dia, hora, m2, espacoDias, espacoHoras);
}

// A free module's index asks for that module's violations at (dia, hora). A negative index or that
// of a fixed module ignores the position and gives the total for the whole candidate.
int CHorarioModulosPop::GetViolacoesEspacamento(const CHorarioModulos& c, int m, int dia, int hora) {
    if (m >= 0 && m < m_NumModulos)
        return ViolacoesModulo(c, m, dia, hora, false);
    if (m >= static_cast<int>(m_Espacamentos.size()) && m_Espacamentos.size() > 0 && m >= 0)
        throw std::invalid_argument("CHorarioModulosPop: módulo inexistente");
    int total = 0;
    for (int i = 0; i < static_cast<int>(m_Espacamentos.size()); ++i) {
        // Counts one direction only: each module's block against its partners' zones. The opposite
        // direction is added when the partner's own row is reached, so counting both here would
        // take those pairs twice.
        if (!m_Espacamentos[static_cast<size_t>(i)].empty())
            total += ViolacoesModulo(c, i, c.GetDia(i), c.GetPrimeiraHora(i), true);
    }
    return total;
}

int CHorarioModulosPop::ViolacoesModulo(const CHorarioModulos& c, int m, int dia, int hora,
                                        bool umSentido) const {
    CheckModulo(m);
    const auto& linha = m_Espacamentos[static_cast<size_t>(m)];
    if (linha.empty() || dia < 1 || hora < 1)
        return 0;
    int total = 0;
    for (const CEspacamento& e : linha) {
        // Only this first direction tests the partner, because Area itself returns 0 when either
        // block has no position.
        if (c.IsColocado(e.parceiro))
            total += Area(c, m, dia, hora, e.parceiro, e.espacoDias, e.espacoHoras);
        // The partner's block against the zone around m where it stands now.
        if (!umSentido)
            total += Area(c, e.parceiro, c.GetDia(e.parceiro), c.GetPrimeiraHora(e.parceiro), m, e.espacoDias,
                          e.espacoHoras);
    }
    return total;
}

// Counts the hours of m1's block, placed at (dia, hora), that fall inside the zone around m2. The
// block covers a single day, so linhas is at most 1 and the result is in effect the shared hours.
int CHorarioModulosPop::Area(const CHorarioModulos& c, int m1, int dia, int hora, int m2, int espacoDias,
                             int espacoHoras) const {
    const int d2 = c.GetDia(m2);
    const int h2 = c.GetPrimeiraHora(m2);
    if (dia < 1 || hora < 1 || d2 < 1 || h2 == 0)
        return 0;
    // The smaller of the two hour counts bounds both the block and the zone, so neither reaches
    // past the end of the day.
    const int horas = std::min(m_Horas, c.GetNumHoras());
    const auto marcada = [&c, horas](int h) { return h >= 1 && h <= horas && c.IsHoraMarcada(h); };
    // Block of m1, 0-based half-open.
    const int bd0 = std::max(dia - 1, 0);
    const int bd1 = std::min(dia, m_Dias);
    const int bh0 = std::max(hora - 1, 0);
    const int bh1 = std::min(hora - 1 + c.GetDuracao(m1), horas);
    // Zone of m2: its block widened by espacoHoras teaching hours each side.
    const int l2 = c.GetDuracao(m2);
    int passadas = 0;
    int u1 = 0;
    // Walks back from the block until enough teaching hours have passed. Unmarked hours on the way
    // widen the zone without using up the allowance: for a block at hour 4 with espacoHoras 1, an
    // unmarked hour 3 moves the zone's start from hour 3 to hour 2.
    for (int h = h2 - 1; h > 0 && passadas < espacoHoras; --h) {
        if (marcada(h))
            ++passadas;
        else
            ++u1;
    }
    const int topo = std::max(h2 - 1 - u1 - espacoHoras, 0);
    int u2 = 0;
    // Skipped when the block already reaches the last hour; fundo is then cut to horas anyway.
    if (h2 + l2 <= horas) {
        passadas = 0;
        for (int h = h2 + l2; passadas < espacoHoras && h <= horas; ++h) {
            if (marcada(h))
                ++passadas;
            else
                ++u2;
        }
    }
    const int fundo = std::min(h2 - 1 + l2 + espacoHoras + u2, horas);
    const int zd0 = std::max(d2 - 1 - espacoDias, 0);
    const int zd1 = std::min(d2 + espacoDias, m_Dias);
    // Example: m2 on day 3, hours 4 and 5, with both spacings 1 and all hours marked, has a zone
    // of days 2 to 4 and hours 3 to 6. A two-hour m1 on day 2 at hour 6 covers hours 6 and 7, so
    // one hour overlaps and the result is 1.
    const int linhas = std::min(bd1, zd1) - std::max(bd0, zd0);
    const int colunas = std::min(bh1, fundo) - std::max(bh0, topo);
    return (linhas > 0 && colunas > 0) ? linhas * colunas : 0;
}

// ---- Proximity rules.

// The candidate's positions, with module m moved to (dia, hora), or left out when dia is 0.
struct CHorarioModulosPop::SVista {
    // Held by reference, so a view must not outlive its candidate; trying a move this way leaves
    // the candidate unchanged.
    const CHorarioModulos& c;
    // With -1 no module matches and the view shows the candidate as it stands, as GetAproximacao
    // uses it for the total.
    int m;
    int dia;
    int hora;
    int Dia(int i) const { return i == m ? dia : c.GetDia(i); }
    int Hora(int i) const { return i == m ? hora : c.GetPrimeiraHora(i); }
    bool Colocado(int i) const { return i == m ? (dia >= 1 && hora >= 1) : c.IsColocado(i); }
};

// Module a's distance, placed at (dia, hora), to the nearest placed block of the assignment among
// its proximity partners: days apart plus the teaching hours between the blocks beyond those the
// rule allows; 0 without such a partner.
int CHorarioModulosPop::DistanciaParceiro(const SVista& v, int a, const DiscAtrib* disc, int dia,
                                          int hora) const {
    const Modulo* modulo = ModuloDoIndice(a);
    int melhor = INT_MAX;
    for (const CRelacaoModulo& r : m_Relacoes[static_cast<size_t>(a)]) {
        if (r.espacoDias != -1 || !v.Colocado(r.parceiro) ||
            !ModuloDoIndice(r.parceiro)->IsDaDisciplina(disc))
            continue;
        int dias = 0;
        int horas = 0;
        const int diaP = v.Dia(r.parceiro);
        const int horaP = v.Hora(r.parceiro);
        // Without a position for a, both distances stay 0, so an unplaced module never counts as
        // too far.
        if (dia != 0 && hora != 0) {
            dias = std::abs(dia - diaP);
            const int fim = hora + v.c.GetDuracao(a) - 1;
            // At most one of these loops runs, depending on which block comes first. Each takes in
            // one hour of a's own block, so blocks that touch are one hour apart: a partner at
            // hour 1 lasting 2 hours and a at hour 3 count hour 3 alone, if it is a teaching hour.
            for (int h = horaP + v.c.GetDuracao(r.parceiro); h <= hora; ++h)
                horas += modulo->IsHoraLectiva(h) ? 1 : 0;
            for (int h = fim; h < horaP; ++h)
                horas += modulo->IsHoraLectiva(h) ? 1 : 0;
        }
        // Days and excess hours add up even across days. For a on day 2 at hour 5, a two-hour
        // partner on day 4 at hour 1 and an allowance of 1, the 2 days and teaching hours 3, 4 and
        // 5 give 2 + (3 - 1) = 4.
        melhor = std::min(melhor, dias + std::max(0, horas - r.espacoHoras));
    }
    return melhor == INT_MAX ? 0 : melhor;
}

// The proximity count of one placed simple module at its position: for each partner whose own
// nearest block of this module's assignment is too far, this module's distance to that partner's
// assignment, once per assignment met in a row.
int CHorarioModulosPop::DistanciaAproximacao(const SVista& v, int i) const {
    const Modulo* modulo = ModuloDoIndice(i);
    // A composite's members hold no partners: it counts nothing here.
    if (!modulo || modulo->IsComposto() || !v.Colocado(i))
        return 0;
    const DiscAtrib* propria = modulo->GetDiscAtrib();
    const DiscAtrib* ultima = nullptr;
    int total = 0;
    for (const CRelacaoModulo& r : m_Relacoes[static_cast<size_t>(i)]) {
        // Looks from the partner's side first: a partner that already has a block of this module's
        // assignment near enough adds nothing, however far away this module is.
        const int g = DistanciaParceiro(v, r.parceiro, propria, v.Dia(r.parceiro), v.Hora(r.parceiro));
        const DiscAtrib* outra = ModuloDoIndice(r.parceiro)->GetDiscAtrib();
        // Compares only with the last assignment counted, so the order of the relations matters:
        // partners of X, X, Y count X once, whereas X, Y, X can count it twice.
        if (g > 0 && v.Colocado(r.parceiro) && outra != ultima) {
            ultima = outra;
            total += DistanciaParceiro(v, i, ultima, v.Dia(i), v.Hora(i));
        }
    }
    return total;
}

int CHorarioModulosPop::SomaAproximacao(const SVista& v, const std::vector<int>& modulos) const {
    int total = 0;
    for (int i : modulos)
        total += DistanciaAproximacao(v, i);
    return total;
}

int CHorarioModulosPop::GetAproximacao(int ci, int m) {
    return GetAproximacao(Candidato(ci), m);
}

int CHorarioModulosPop::GetAproximacaoModulo(int ci, int m) {
    const CHorarioModulos& c = Candidato(ci);
    return AproximacaoModulo(c, m, c.GetDia(m), c.GetPrimeiraHora(m));
}

int CHorarioModulosPop::GetAproximacaoPosicao(int ci, int m, int dia, int hora) {
    return GetAproximacaoPosicao(Candidato(ci), m, dia, hora);
}

// A negative index asks for the candidate's total. Any other gives what that module adds at its
// present position, which is not a share of the total.
int CHorarioModulosPop::GetAproximacao(const CHorarioModulos& c, int m) {
    if (m >= 0)
        return AproximacaoModulo(c, m, c.GetDia(m), c.GetPrimeiraHora(m));
    return SomaAproximacao(SVista{c, -1, 0, 0}, m_ComAproximacao);
}

int CHorarioModulosPop::GetAproximacaoPosicao(const CHorarioModulos& c, int m, int dia, int hora) {
    return AproximacaoModulo(c, m, dia, hora);
}

// The change in the total from placing m at (dia, hora) rather than leaving it out. Modules
// outside m's reach count the same in both views and would cancel, so they are skipped.
int CHorarioModulosPop::AproximacaoModulo(const CHorarioModulos& c, int m, int dia, int hora) const {
    if (m < 0 || m >= static_cast<int>(m_Alcance.size()))
        throw std::invalid_argument("CHorarioModulosPop: módulo inexistente");
    const std::vector<int>& alcance = m_Alcance[static_cast<size_t>(m)];
    if (alcance.empty() || dia < 1 || hora < 1)
        return 0;
    // The result can be negative. If b and c are partners 5 apart, each counts 5; placing m, of
    // c's assignment and also b's partner, at distance 0 from b clears both counts and gives 0 -
    // 10 = -10.
    return SomaAproximacao(SVista{c, m, dia, hora}, alcance) - SomaAproximacao(SVista{c, m, 0, 0}, alcance);
}
