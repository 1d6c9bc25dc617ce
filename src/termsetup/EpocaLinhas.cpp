/*
 * Reads the child rows of one parent from the Epocas table into plain records that outlive the
 * recordset.
 */
#include "termsetup/EpocaLinhas.h"

#include "db/OrvoRecordset.h"
#include "db/tables/EpocaSet.h"

std::vector<SEpocaLinha> LeEpocasFilhas(CADODatabase* db, int pai) {
    std::vector<SEpocaLinha> linhas;
    // No database gives the same empty result as a parent without children.
    if (!db)
        return linhas;
    CEpocaSet rs(db);
    rs.SetFilter(QStringLiteral("IDPai=?"), {pai});
    rs.SetSort(QStringLiteral("Data_Inicio, Sigla"));
    rs.Open();
    for (; !rs.IsEof(); rs.MoveNext()) {
        SEpocaLinha linha;
        linha.numEpoca = rs.m_NumEpoca;
        linha.sigla = COrvoRecordset::Texto(rs.m_Sigla);
        // A null start date leaves the record's own null default.
        if (!rs.IsFieldNull(QStringLiteral("Data_Inicio")))
            linha.dataInicio = rs.m_Data_Inicio.Value();
        linha.idPai = rs.m_IDPai;
        linhas.push_back(linha);
    }
    return linhas;
}
