import QtQuick
import Orvanta.Shell

// The page stack of one branch, following the router's chain of pages for that branch: a new
// top page runs its entry, a popped one runs it backwards and dies, and pages with the same key
// stay (only their id is handed on). Pages under the top keep their state, hidden.
Item {
    id: stack

    property int branch: 0
    readonly property var chain: Navigation.revision >= 0 ? Navigation.branchPages(branch) : []
    property var entries: []
    property var leaving: []
    property bool started: false

    readonly property Item topPage: entries.length > 0 ? entries[entries.length - 1].page : null

    Component {
        id: pageComponent
        StackPage {}
    }

    onChainChanged: if (started) follow(true)
    Component.onCompleted: { follow(false); started = true }

    function follow(animate) {
        const next = chain
        const old = entries
        let k = 0
        while (k < old.length && k < next.length && old[k].key === next[k].key) {
            old[k].page.update(next[k])
            ++k
        }
        if (k === old.length && k === next.length) return
        const removed = old.slice(k)
        const created = []
        for (let i = k; i < next.length; ++i) {
            const page = pageComponent.createObject(stack, { descriptor: next[i], z: i })
            created.push({ key: next[i].key, page: page })
        }
        entries = old.slice(0, k).concat(created)
        for (let i = 0; i < entries.length; ++i)
            entries[i].page.above = i + 1 < entries.length ? entries[i + 1].page : null

        if (created.length > 0) {
            const top = created[created.length - 1].page
            for (const r of removed) r.page.destroy()
            if (animate) top.enter()
        } else {
            // Popped back to a page that stays: the old top leaves, the rest go at once.
            const popped = removed[removed.length - 1].page
            for (const r of removed.slice(0, -1)) r.page.destroy()
            popped.z = next.length + 1
            if (animate) {
                leaving = leaving.concat([popped])
                popped.exited.connect(() => {
                    leaving = leaving.filter(p => p !== popped)
                    popped.destroy()
                })
                popped.leave()
            } else {
                popped.destroy()
            }
        }
    }

}
