// The registry's header and controls: tabs, count, day, search, filters and the "More" menu.
import { useMemo, useState } from 'react';
import { DayPicker } from './DayPicker';
import { FiltersPopover } from './FiltersPopover';
import { filterOptions, hasFilters, type Filters, type ListedPatient, type View } from './rules';

/** Props: the view's parts with their setters, and the page's actions. */
export type RegistryToolbarProps = {
    wide: boolean;
    total: number;
    tab: View['tab'];
    onTab: (tab: View['tab']) => void;
    day: string;
    onDay: (day: string) => void;
    typed: string;
    onType: (text: string) => void;
    filters: Filters;
    onFilters: (filters: Filters) => void;
    patients: readonly ListedPatient[];
    onRefresh: () => void;
    onCreate: () => void;
    onExport: () => void;
    onImport: () => void;
    onColumns: () => void;
};

type Popup = 'none' | 'day' | 'filters' | 'more';

/** The controls above the list. */
export function RegistryToolbar(props: RegistryToolbarProps) {
    const [popup, setPopup] = useState<Popup>('none');
    const options = useMemo(() => filterOptions(props.patients), [props.patients]);
    const toggle = (which: Popup) => setPopup(popup === which ? 'none' : which);
    const placeholder = !props.wide
        ? 'Search patients by name, phone or ID...'
        : props.tab === 'today' ? "Search today's patients..." : 'Search all patients by name or phone...';
    const chooseFrom = (which: Popup) => (which === 'none' ? null : which);
    const act = (run: () => void) => () => {
        setPopup('none');
        run();
    };

    return (
        <header className="registry-head">
            <div className="registry-title">
                <div>
                    <h1 id="registry-title" className="page-title">Patients</h1>
                    <p className="muted">Everyone registered at your clinic</p>
                </div>
                <button type="button" className="icon-button" aria-label="Refresh" title="Refresh" onClick={props.onRefresh}>⟳</button>
                <span className="chip">{props.wide ? `${props.total} ${props.total === 1 ? 'patient' : 'patients'}` : `Total: ${props.total}`}</span>
                {props.wide && <button type="button" className="btn btn-primary" onClick={props.onCreate}>Add Patient</button>}
            </div>
            <div className="registry-controls">
                <div role="tablist" className="tabs">
                    <button type="button" role="tab" aria-selected={props.tab === 'today'} onClick={() => props.onTab('today')}>Today&apos;s Patients</button>
                    <button type="button" role="tab" aria-selected={props.tab === 'all'} onClick={() => props.onTab('all')}>All Patients</button>
                </div>
                <input type="search" className="search" aria-label="Search patients" placeholder={placeholder} value={props.typed} onChange={(e) => props.onType(e.target.value)} />
                <div className="anchor">
                    {props.tab === 'today' ? (
                        <button type="button" className="btn" aria-expanded={popup === 'day'} onClick={() => toggle('day')}>{props.day}</button>
                    ) : (
                        <button type="button" className="btn" aria-expanded={popup === 'filters'} onClick={() => toggle('filters')}>
                            Filters{hasFilters(props.filters) && <span className="dot" aria-label="filters applied" />}
                        </button>
                    )}
                    {chooseFrom(popup) === 'day' && props.tab === 'today' && (
                        <DayPicker day={props.day} onChoose={(d) => { props.onDay(d); setPopup('none'); }} />
                    )}
                    {chooseFrom(popup) === 'filters' && props.tab === 'all' && (
                        <FiltersPopover
                            applied={props.filters} genders={options.genders} treatments={options.treatments}
                            onApply={(f) => { props.onFilters(f); setPopup('none'); }} onCancel={() => setPopup('none')}
                        />
                    )}
                </div>
                <div className="anchor">
                    <button type="button" className="btn" aria-expanded={popup === 'more'} onClick={() => toggle('more')}>More</button>
                    {popup === 'more' && (
                        <div className="popover more-menu" role="menu">
                            <button type="button" role="menuitem" onClick={act(props.onExport)}>
                                <span className="stack"><strong>Export to CSV</strong><span className="muted small">Every row your filters select</span></span>
                            </button>
                            <button type="button" role="menuitem" onClick={act(props.onImport)}>
                                <span className="stack"><strong>Import patients</strong><span className="muted small">From a spreadsheet, with a preview first</span></span>
                            </button>
                            <button type="button" role="menuitem" onClick={act(props.onColumns)}>
                                <span className="stack"><strong>Choose columns</strong><span className="muted small">Show, hide, and reset the layout</span></span>
                            </button>
                        </div>
                    )}
                </div>
            </div>
        </header>
    );
}
