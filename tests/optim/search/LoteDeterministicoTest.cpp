#include "optim/search/OrvoBatch.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "optim/search/EscolaDemoFixture.h"

#include <QCryptographicHash>
#include <QFile>

// The batch run of the main job on the small demo school, with a fixed seed, must save the same
// lessons whenever the code is only rearranged. The digest below was taken from the saved rows;
// a change to it means the search now takes other steps, which must be deliberate.
namespace {

QByteArray DigestAulas(CADODatabase* db, int numEpoca, int* linhas) {
    CADORecordset rs(db);
    EXPECT_TRUE(rs.Open(
        QStringLiteral("SELECT Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, Sala, Fixa FROM Aulas "
                       "WHERE NumEpoca=? ORDER BY Turma, Disciplina, TipoAula, NumTurno, Dia, Hora"),
        {numEpoca}));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    *linhas = 0;
    for (; !rs.IsEof(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < 8; ++i) {
            QString valor;
            rs.GetFieldValueString(i, valor);
            campos << valor;
        }
        hash.addData(campos.join(QLatin1Char('|')).toUtf8() + '\n');
        ++*linhas;
    }
    return hash.result().toHex();
}

TEST(LoteDeterministico, MesmaSementeGravaAsMesmasAulas) {
    EscolaDemo escola(false);
    const QString caminho = escola.pasta.filePath(QStringLiteral("lote.txt"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("EPOCA_INICIAL: 1P\nEPOCA_SAVE_AS: Lote\nALGORITMO_VEZES: 1\nALGORITMO: HC_3\n"
            "ITER_INICIAIS: 0\nVIZINHANCA_INICIAL: GeraSolucaoAleatoria\nHEURISTICA: TRUE\nITER: 0\n"
            "VIZINHANCA: GeraVizinhoTurma\nNUM_VIZINHOS: 20\nITER_SEM_MELHORIA: 200\nITER_GRASP: 0\n"
            "CALCULAR_CUSTO: FALSE\n");
    f.close();

    COrvoBatch batch(escola.tab.get());
    batch.SetSemente(20261214u);
    ASSERT_TRUE(batch.Parse(caminho)) << batch.GetErro().toStdString();
    ASSERT_TRUE(batch.Run());
    ASSERT_EQ(batch.GetEpocasCriadas().size(), 1u);

    int linhas = 0;
    const QByteArray digest = DigestAulas(escola.tab->GetDatabase(), batch.GetEpocasCriadas()[0], &linhas);
    EXPECT_GT(linhas, 0);
    EXPECT_EQ(digest.toStdString(), "3fec0a8b6b2cd2a59e147a91030c956e80180f23") << linhas << " linhas";
}

} // namespace
