#include "interchange/ExportacaoHorarios.h"

#include "model/TemHorario.h"
#include "platform/MessageHandler.h"
#include "platform/WordDocument.h"

CExportacaoHorarios::Escritos
CExportacaoHorarios::ExportHorariosWord(const std::vector<TemHorario*>& horarios, const QString& caminho) {
    CWordDocument documento;
    if (!TemHorario::AbreModeloWord(documento))
        return {};
    Escritos escritos;
    const int n = static_cast<int>(horarios.size());
    for (int i = 0; i < n; ++i) {
        TemHorario* horario = horarios[static_cast<size_t>(i)];
        // Each page is made in a document of its own from the template, then put after the last.
        CWordDocument pagina;
        if (!TemHorario::AbreModeloWord(pagina))
            return {};
        // A page that fails has been told by its writer; the document goes on without it.
        if (!horario->ExportWordPagina(pagina, static_cast<double>(i) / n, n))
            continue;
        const bool primeira = escritos.empty();
        documento.AnexaCorpo(pagina, !primeira);
        if (primeira)
            documento.CopiaCabecalhoRodape(pagina);
        escritos.insert(horario);
    }
    QString erro;
    if (!documento.Grava(caminho, erro)) {
        NotifyErrorBox(TemHorario::ErroGravacaoWord(caminho, erro));
        return {};
    }
    return escritos;
}
