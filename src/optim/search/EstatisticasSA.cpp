/*
 * Records the course of an annealing run in text files. Abre comes first, since it creates the two
 * run files and writes their opening lines; EscreveInicio then adds the column header and
 * iteration 0, EscreveCadeia one line per chain, and Fecha the totals before closing both. Text
 * goes out through Escreve, which does nothing on a closed file, so callers need not know whether
 * opening succeeded. EscreveVar is static and works on two files of its own.
 */
#include "optim/search/EstatisticasSA.h"

#include "db/DbUtil.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/search/AlgoritmoParam.h"
#include "platform/BasesAbertas.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"

#include <QDir>

// Puts a carriage return before each line feed, so "a\nb\n" (4 bytes) goes out as 6. Text must
// arrive with bare "\n": an existing "\r\n" would become "\r\r\n".
qint64 CEstatisticasSA::CFicheiroCRLF::writeData(const char* data, qint64 len) {
    QByteArray saida;
    saida.reserve(static_cast<qsizetype>(len + len / 16 + 2));
    for (qint64 i = 0; i < len; ++i) {
        if (data[i] == '\n')
            saida.append('\r');
        saida.append(data[i]);
    }
    const qint64 escritos = QFile::writeData(saida.constData(), saida.size());
    // The caller counts its own bytes: report them all written or the failure.
    return escritos == saida.size() ? len : -1;
}

CEstatisticasSA::CEstatisticasSA(const QString& pasta, const QString& nome, int execucao)
    : m_sPasta(pasta), m_sNome(nome), m_nExecucao(execucao), m_Inicio(std::chrono::steady_clock::now()) {}

CEstatisticasSA::~CEstatisticasSA() = default;

QString CEstatisticasSA::NomeFicheiros(const QString& nomeEpoca, const QString& siglaEpoca) {
    return MakeValidFileName(nomeEpoca.isEmpty() ? siglaEpoca : nomeEpoca);
}

QString CEstatisticasSA::GetCaminhoExecucao() const {
    // The run number is padded to at least three digits: run 7 of "X" gives "X_007.dat", while run
    // 1000 keeps its four digits.
    return QDir(m_sPasta).filePath(QString::asprintf("%s_%03d.dat", qPrintable(m_sNome), m_nExecucao));
}

QString CEstatisticasSA::GetCaminhoCriterios() const {
    return QDir(m_sPasta).filePath(
        QString::asprintf("FValues_%s_%03d.dat", qPrintable(m_sNome), m_nExecucao));
}

bool CEstatisticasSA::AbreFicheiro(CFicheiroCRLF& f, bool registaFalha) {
    // The files take the program's own names in the database's folder: whatever else sits there
    // (a database, the open one's or another school's, any of SQLite's files beside one, a link,
    // a pipe) is never opened for writing. Said without waiting: the run goes on without it.
    const CBasesAbertas::STrabalho trabalho = CBasesAbertas::AbreTrabalho(f);
    // A refusal is shown whatever registaFalha says; the flag only silences the log line for an
    // ordinary failure to open.
    if (!trabalho.recusa.isEmpty()) {
        NotifyErrorBox(trabalho.recusa);
        return false;
    }
    if (!f.isOpen() && registaFalha)
        CTrcLogger::Log(3, "CEstatisticasSA: impossivel criar \"%s\": %s", qPrintable(f.fileName()),
                        qPrintable(trabalho.erro));
    return f.isOpen();
}

void CEstatisticasSA::Escreve(QFile& f, const QString& texto) {
    if (f.isOpen()) {
        f.write(texto.toUtf8());
        // Each block reaches the disk whole, so that a run cut short leaves its lines.
        f.flush();
    }
}

void CEstatisticasSA::Abre(const CSAParam& param, const CHorarioModulos& cand) {
    m_Execucao.setFileName(GetCaminhoExecucao());
    m_Criterios.setFileName(GetCaminhoCriterios());
    AbreFicheiro(m_Execucao);
    AbreFicheiro(m_Criterios);

    QString texto;
    const QString inicial = CAlgoritmoParam::GetNomeProcedimento(param.m_nProcedimentoInicial);
    for (int i = 0; i < param.GetNumProcedimentos(); ++i) {
        texto += QStringLiteral("Tipo de Vizinhança_%1: %2, ")
                     .arg(i + 1)
                     .arg(CAlgoritmoParam::GetNomeProcedimento(param.GetProcedimento(i)));
        texto += QStringLiteral("SubTipo de Vizinhança: %1, Nº de Vizinhos: %2\n")
                     .arg(inicial)
                     .arg(param.m_nVizinhos);
    }
    texto += QStringLiteral("\n");
    Escreve(m_Execucao, texto);

    QString pesos;
    // The weights go in index order, as the values do in EscreveCriterios, so the columns line up;
    // the later lines have one more column, the secondary cost.
    for (int i = 0; i < CHorarioModulos::NumCriterios; ++i)
        pesos += QStringLiteral("%1; ").arg(cand.GetPeso(i));
    Escreve(m_Criterios, pesos + QStringLiteral("\n\n"));
}

QIODevice* CEstatisticasSA::GetFicheiroExecucao() {
    // Writes through this pointer still end their lines with CR LF, since writeData is virtual.
    // This object keeps ownership of the file, and Fecha closes it.
    return m_Execucao.isOpen() ? &m_Execucao : nullptr;
}

// Called after the run line of iteration 0 and of each chain, so the two files can be matched line
// by line, apart from the alarms.
void CEstatisticasSA::EscreveCriterios(const CHorarioModulos& cand) {
    QString texto;
    const auto& v = cand.GetValores();
    for (int i = 0; i < CHorarioModulos::NumCriterios; ++i)
        texto += QStringLiteral("%1; ").arg(v[static_cast<size_t>(i)]);
    texto += QStringLiteral("%1; \n").arg(cand.GetCustoSecundario());
    Escreve(m_Criterios, texto);
}

void CEstatisticasSA::EscreveInicio(double T, double mediaAmostra, int melhorCusto, double V, double alfa,
                                    int amostra, const int avaliacoes[3], const CHorarioModulos& cand,
                                    int repeticoes) {
    QString texto = QStringLiteral("Iteração; Temperatura; Valor Médio; Valor Óptimo; Variância; Alfa;Moves; "
                                   "Aceites; Rejeitadas; NUM_EVAL_RESTRIÇÕES; NUM_EVAL_COMP; NUM_EVAL_INC; "
                                   "NUM_VIZ_IGUAIS; TOTAL_REPETITIONS; TEMPO\n");
    // Iteration 0 stands for the sampling: amostra fills both the moves and the accepted columns,
    // and the rejected column is a fixed 0. The counters follow the header's order (constraints
    // [2], complete [0], incremental [1]), not the array's. Costs arrive in tenths: 1234 is
    // written as 123.400000.
    texto +=
        QString::asprintf("0; %g; %f; %f; %f; %f; %d; %d; 0; %d; %d; %d; %d; %d; %d\n", T,
                          mediaAmostra / 10.0, melhorCusto / 10.0, V, alfa, amostra, amostra, avaliacoes[2],
                          avaliacoes[0], avaliacoes[1], cand.GetVizinhosIguais(), repeticoes, Segundos());
    Escreve(m_Execucao, texto);
    EscreveCriterios(cand);
}

void CEstatisticasSA::EscreveCadeia(int iteracoes, double T, double media, int melhorCusto, double variancia,
                                    double alfa, int comprimento, int aceites, int rejeitadas,
                                    const int avaliacoes[3], int vizinhosIguais, int repeticoes,
                                    double menorCusto, const CHorarioModulos& melhor) {
    // Fifteen values in the header's order, then menorCusto as a sixteenth. Only the three costs
    // are divided by ten; variance and alpha are written as they come.
    Escreve(m_Execucao,
            QString::asprintf("%i; %g; %f; %f; %f; %f; %d; %d; %d; %d; %d; %d; %d; %d; %d; %f\n", iteracoes,
                              T, media / 10.0, melhorCusto / 10.0, variancia, alfa, comprimento, aceites,
                              rejeitadas, avaliacoes[2], avaliacoes[0], avaliacoes[1], vizinhosIguais,
                              repeticoes, Segundos(), menorCusto / 10.0));
    EscreveCriterios(melhor);
}

// Both costs are written in the tenths they arrive in, not divided as in the chain lines: 1234
// stays 1234.
void CEstatisticasSA::EscreveAlarme(double media, int melhorCusto) {
    Escreve(m_Criterios,
            QString::asprintf("\nALARME ---- CUSTO_MEDIO: %f; CUSTO_OPTIMO: %d\n", media, melhorCusto));
}

void CEstatisticasSA::Fecha(const CSAParam& param, const int avaliacoes[3], const CHorarioModulosUtil& util,
                            const CHorarioModulos& cand) {
    QString texto =
        QStringLiteral("\nNUM_EVAL_RESTRIÇÔES: %1, NUM_EVAL_CUSTO_COMPLETAS: %2, NUM_EVAL_CUSTO_INC: %3\n")
            .arg(avaliacoes[2])
            .arg(avaliacoes[0])
            .arg(avaliacoes[1]);
    texto += QStringLiteral("# COST_VALUES: %1\n").arg(util.GetNumVizinhos());
    for (int i = 0; i < param.GetNumProcedimentos(); ++i)
        texto += QStringLiteral("Tipo de Vizinhança_%1: %2, ")
                     .arg(i + 1)
                     .arg(CAlgoritmoParam::GetNomeProcedimento(param.GetProcedimento(i)));
    texto += QStringLiteral("Nº Iterações Sem Melhoria: %1, SubTipo de Vizinhança: %2, Nº de Vizinhos: %3\n")
                 .arg(param.m_nIterSemMelhoria)
                 .arg(CAlgoritmoParam::GetNomeProcedimento(param.m_nProcedimentoInicial))
                 .arg(param.m_nVizinhos);
    texto += QStringLiteral("Tempo decorrido: %1\n").arg(Decorrido());
    Escreve(m_Execucao, texto);
    // The model's statistics write straight to the file instead of through Escreve, so the open
    // check has to be made here. The totals are written first to stay ahead of them.
    if (m_Execucao.isOpen()) {
        util.WriteEstatisticasModulos(&m_Execucao, cand);
        util.WriteEstatisticasVizinhanca(param.GetProcedimento(0), &m_Execucao);
    }
    m_Execucao.close();
    m_Criterios.close();
}

void CEstatisticasSA::EscreveVar(const QString& pasta, const CHorarioModulosUtil& util,
                                 const CHorarioModulos& cand, double T0, double variancia, double offset,
                                 int procedimentoInicial) {
    // Stays open until the end of the function, because its last lines are added after
    // HashValueInit.dat has been written; both local files close on leaving.
    CFicheiroCRLF var(QDir(pasta).filePath(QStringLiteral("Var.dat")));
    if (AbreFicheiro(var)) {
        QString texto = QStringLiteral("Iteração, Custo_Medio, Custo_Medio^2\n\t");
        const int D = cand.GetNumDias(), H = cand.GetNumHoras();
        for (int d = 1; d <= D; ++d)
            texto += QStringLiteral("dia_%1\t").arg(d);
        texto += QStringLiteral("\n");
        // One row per hour and one column per day, both counted from 1. The tab that ends the
        // heading leaves the corner above the hour labels empty.
        for (int h = 1; h <= H; ++h) {
            texto += QStringLiteral("hora_%1\t").arg(h);
            for (int d = 1; d <= D; ++d)
                texto += QStringLiteral("%1\t").arg(util.GetFreqCount(d, h));
            texto += QStringLiteral("\n");
        }
        texto += QStringLiteral("\n");
        // Modules are indexed from 0 but labelled from 1, so index 0 is mod_1. The first count
        // comes from util, the second from the candidate.
        for (int i = 0; i < cand.GetNumModulos(); ++i)
            texto += QStringLiteral("mod_%1\t%2\tMOVES:\t%3\n")
                         .arg(i + 1)
                         .arg(util.GetMoveCount(i))
                         .arg(cand.GetMoveCount(i));
        Escreve(var, texto);
    }
    // Only when it can be opened; nothing is said otherwise.
    CFicheiroCRLF hash(QDir(pasta).filePath(QStringLiteral("HashValueInit.dat")));
    if (AbreFicheiro(hash, false))
        util.WriteEstatisticasVizinhanca(procedimentoInicial, &hash);
    if (var.isOpen())
        Escreve(var, QString::asprintf("\nTemp: %f\nVariância: %f\nOffset: %f\n", T0, variancia, offset));
}

int CEstatisticasSA::Segundos() const {
    // The steady clock keeps a change of the system time from disturbing the figure. The count
    // starts at construction, not at Abre.
    const auto s =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_Inicio).count();
    // A run longer than a day starts again from 0: 90000 seconds give 3600.
    return static_cast<int>(s % 86400);
}

QString CEstatisticasSA::Decorrido() const {
    // Read once, so that the three parts belong to the same instant: 3725 gives "01:02:05".
    const int s = Segundos();
    return QString::asprintf("%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
}
