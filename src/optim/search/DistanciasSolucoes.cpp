#include "optim/search/DistanciasSolucoes.h"

#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/BasesAbertas.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

int NumCompostos(const CSolucaoHorario& s) {
    const auto& modulos = s.GetModulos();
    return static_cast<int>(
        std::count_if(modulos.begin(), modulos.end(), [](const Modulo* m) { return m && m->IsComposto(); }));
}

// QString::asprintf never follows the process locale: decimals always take a point.
QString LinhaFicheiro(const QString& sigla1, const QString& sigla2,
                      const CDistanciasSolucoes::SDistancia& d) {
    return QString::asprintf("%s; %s; %d; %d; %.2f; %.2f; %lld;\r\n", qPrintable(sigla1), qPrintable(sigla2),
                             d.hamming, d.posicao, d.euclideana, d.custo, d.hash);
}

} // namespace

const QString CDistanciasSolucoes::NomeFicheiro = QStringLiteral("Distancias.dat");

CDistanciasSolucoes::CDistanciasSolucoes(TabHora* tabHora, std::vector<int> epocas, bool entreSi)
    : m_pTabHora(tabHora), m_Epocas(std::move(epocas)), m_bEntreSi(entreSi) {}

QString CDistanciasSolucoes::GetCaminhoFicheiro() const {
    const QString pasta = !m_sPasta.isEmpty() ? m_sPasta : m_pTabHora ? m_pTabHora->GetPastaBD() : QString();
    return QDir(pasta).filePath(MakeValidFileName(NomeFicheiro));
}

bool CDistanciasSolucoes::Comparaveis(const CSolucaoHorario& a, const CSolucaoHorario& b) {
    return a.GetNumModulos() == b.GetNumModulos() && NumCompostos(a) == NumCompostos(b);
}

CDistanciasSolucoes::SDistancia CDistanciasSolucoes::Compara(CSolucaoHorario& a, CSolucaoHorario& b) {
    SDistancia d;
    d.hamming = a.DistanciaHamming(&b);
    d.posicao = a.DistanciaPosicao(&b);
    d.euclideana = a.DistanciaEuclideana(&b);
    d.custo = b.CalculaCusto() - a.CalculaCusto();
    d.hash = a.DistanciaHash(&b);
    return d;
}

std::unique_ptr<CSolucaoHorario> CDistanciasSolucoes::CarregaEpoca(int numEpoca, bool exigeCarga) const {
    CSolucaoHorario* corrente = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    if (!corrente)
        return nullptr;
    auto copia = std::make_unique<CSolucaoHorario>(*corrente);
    const bool carregada = m_pTabHora->CarregaAulasSolucao(copia.get(), numEpoca);
    if (!carregada && exigeCarga)
        return nullptr;
    return copia;
}

void CDistanciasSolucoes::Calcula() {
    m_sTexto.clear();
    if (!m_pTabHora || !m_pTabHora->GetSolucao())
        return;
    CalculaTexto();
    EscreveFicheiro();
}

void CDistanciasSolucoes::CalculaTexto() {
    // The timetable in memory through a copy with its own modules: the current solution's are
    // never rebuilt, for a run may be moving them (ComandosOptimizacao::Distancias).
    CSolucaoHorario corrente(*m_pTabHora->GetSolucao());
    corrente.Build();
    m_sTexto = QStringLiteral("Época     \tHAMMING\tPOSIÇÃO\t\tEUCLIDEANA\tCUSTO\tHASH VALUE\n");
    for (int numEpoca : m_Epocas) {
        const TEpoca* epoca = m_pTabHora->GetEpoca(numEpoca);
        if (!epoca)
            continue;
        std::unique_ptr<CSolucaoHorario> b = CarregaEpoca(numEpoca, true);
        if (!b || !Comparaveis(corrente, *b))
            continue;
        const SDistancia d = Compara(corrente, *b);
        // The sigla is cut or padded to 15 characters for the columns.
        const QString sigla = epoca->GetSigla().left(15).leftJustified(15, QLatin1Char(' '));
        m_sTexto += sigla + QString::asprintf("    \t%d\t%d\t\t%.2f\t%.2f\t%lld\n", d.hamming, d.posicao,
                                              d.euclideana, d.custo, d.hash);
    }
}

void CDistanciasSolucoes::EscreveFicheiro() {
    QFile ficheiro(GetCaminhoFicheiro());
    // The name is the program's own, in the database's folder: whatever else sits there (a
    // database, the open one's or another school's, any of SQLite's files beside one, a link, a
    // pipe) is never opened for writing, and the user is told why nothing was written.
    const CBasesAbertas::STrabalho trabalho = CBasesAbertas::AbreTrabalho(ficheiro);
    if (!trabalho.recusa.isEmpty()) {
        NotifyErrorBox(trabalho.recusa);
        return;
    }
    if (!ficheiro.isOpen()) {
        CTrcLogger::Log(3, "CDistanciasSolucoes: impossivel criar \"%s\": %s",
                        qPrintable(ficheiro.fileName()), qPrintable(trabalho.erro));
        return;
    }
    auto escreve = [&ficheiro](const QString& linha) {
        ficheiro.write(linha.toUtf8());
        ficheiro.flush();
    };
    escreve(QStringLiteral("Época_1; Época_2; HAMMING; POSIÇÃO; EUCLIDEANA; CUSTO; HASH VALUE;\r\n"));
    if (m_Epocas.size() < 2)
        return;

    auto comparaCom = [&](CSolucaoHorario& a, const QString& siglaA, size_t desde) {
        for (size_t j = desde; j < m_Epocas.size(); ++j) {
            const TEpoca* epoca = m_pTabHora->GetEpoca(m_Epocas[j]);
            if (!epoca)
                continue;
            std::unique_ptr<CSolucaoHorario> b = CarregaEpoca(m_Epocas[j], true);
            if (!b || !Comparaveis(a, *b))
                continue;
            escreve(LinhaFicheiro(siglaA, epoca->GetSigla(), Compara(a, *b)));
        }
    };

    if (!m_bEntreSi) {
        const TEpoca* corrente = m_pTabHora->GetEpoca();
        if (!corrente)
            return;
        // The stored lessons of the open term, whether or not they load whole.
        std::unique_ptr<CSolucaoHorario> a = CarregaEpoca(corrente->GetNumEpoca(), false);
        if (a)
            comparaCom(*a, corrente->GetSigla(), 0);
        return;
    }
    for (size_t i = 0; i + 1 < m_Epocas.size(); ++i) {
        const TEpoca* epoca = m_pTabHora->GetEpoca(m_Epocas[i]);
        if (!epoca)
            continue;
        std::unique_ptr<CSolucaoHorario> a = CarregaEpoca(m_Epocas[i], false);
        if (a)
            comparaCom(*a, epoca->GetSigla(), i + 1);
    }
}
