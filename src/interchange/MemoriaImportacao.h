#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

class CSolucaoHorario;
class SalaHorario;
class TabHora;

// What an import changed in the data store's memory while its transaction was open: records
// appended to the reference arrays, records whose values it changed, room timetables it added
// to the current solution. When the transaction rolls back, Repoe puts memory back as it was,
// newest change first, so that nothing points at a record that is gone.
class CMemoriaImportacao {
public:
    explicit CMemoriaImportacao(TabHora* tab) : m_pTab(tab) {}
    CMemoriaImportacao(const CMemoriaImportacao&) = delete;
    CMemoriaImportacao& operator=(const CMemoriaImportacao&) = delete;

    // A record the import appended to one of the store's arrays.
    template <class T> void Acrescentado(std::vector<std::unique_ptr<T>>& lista, T* registo) {
        m_Desfazer.push_back([&lista, registo] {
            // Undone newest first: the record is at the end, or close to it.
            const auto it =
                std::find_if(lista.rbegin(), lista.rend(),
                             [registo](const std::unique_ptr<T>& p) { return p.get() == registo; });
            if (it != lista.rend())
                lista.erase(std::next(it).base());
        });
    }
    // A record about to change: its values as they are now, kept the first time only.
    template <class T> void Alterado(T* registo) {
        if (!registo || !m_Guardados.insert(registo).second)
            return;
        auto copia = std::make_shared<T>(*registo);
        m_Desfazer.push_back([registo, copia] { *registo = *copia; });
    }
    // A room timetable the import added to the store's current solution.
    void SalaAcrescentada(CSolucaoHorario* solucao, SalaHorario* sala);

    // Puts memory back, newest change first, and forgets the changes.
    void Repoe();
    // The import committed: the changes stay.
    void Esquece();

private:
    TabHora* m_pTab;
    std::vector<std::function<void()>> m_Desfazer;
    std::set<const void*> m_Guardados;
};
