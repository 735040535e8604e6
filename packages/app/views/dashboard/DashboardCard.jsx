/** One card of the dashboard's grid: a heading with an icon, then its content. */
export function DashboardCard({ icon, title, children }) {
  return (
    <section className="dashboard-card">
      <h2>
        {icon}
        {title}
      </h2>
      {children}
    </section>
  );
}

/** The text a card shows when it has nothing to list. */
export function DashboardEmpty({ children }) {
  return <p className="dashboard-empty">{children}</p>;
}
